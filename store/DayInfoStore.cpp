/*
 * Keeps the user's anniversaries in the book and passes them on to the dialog's list and to the
 * calendar. Both of these run the same ordered query and turn each record into a row struct, which
 * then becomes list texts or a calendar entry. Single rows are read, added, changed and deleted by
 * key. Days left are not stored but worked out from the moment the caller passes in. Everything
 * goes through the shared book connection, so the book must be open first.
 */
#include "store/DayInfoStore.h"

#include "calendar/CKoreanDate.h"
#include "calendar/DayInfo.h"
#include "platform/Clock.h"
#include "platform/Cp949.h"
#include "store/BookErrors.h"
#include "store/CADORecordset.h"
#include "store/ListControl.h"
#include "store/QueryRunners.h"

namespace {
// The column order is a contract with the record reader below, which fetches by position; change
// both together.
const QString kSelectAll =
    QStringLiteral("select pkey, tmonth, tday, isholi, islunar, name from t_dayinfo order by tmonth, tday");

// Counted in bytes, not characters: a Hangul syllable takes two in code page 949, so at most nine
// fit.
constexpr int kCalendarNameBytes = 19;

const char* Bit(bool value)
{
    return value ? "true" : "false";
}

// Reads the current record of a query over kSelectAll's fields.
_tagDayInfoRow ReadRow(CADORecordset& rs)
{
    _tagDayInfoRow row;
    QString isholi, islunar;
    rs.GetFieldValue(0, row.pkey);
    rs.GetFieldValue(1, row.month);
    rs.GetFieldValue(2, row.day);
    rs.GetFieldValue(3, isholi);
    rs.GetFieldValue(4, islunar);
    rs.GetFieldValue(5, row.name);
    // Flags are written as true or false but read back as "T"; any other text, an empty one
    // included, counts as false.
    row.isholi = isholi == QLatin1String("T");
    row.islunar = islunar == QLatin1String("T");
    return row;
}
}

bool FillDayInfoList(IListControl* list)
{
    CADORecordset rs(&g_db);
    if (!list || !rs.Open(kSelectAll))
        return false;
    // Cleared only once the query has opened, which is what saves the old rows on a failure.
    list->DeleteAllItems();
    // Taken once, so that all rows count their days from the same moment, even across midnight.
    const QDateTime now = Clock::Now();
    const int count = rs.GetRecordCount();
    rs.MoveFirst();
    for (int i = 0; i < count; ++i, rs.MoveNext())
        SetDayInfoItem(*list, list->InsertItem(i, QString()), ReadRow(rs), now);
    return true;
}

void SetDayInfoItem(IListControl& list, int item, const _tagDayInfoRow& row, const QDateTime& now)
{
    QString remaining;
    // The result can be ignored: for a day already begun the text comes back empty and the column
    // stays blank.
    DayInfoRemaining(now, row.month, row.day, row.islunar, remaining);
    list.SetItemText(item, 0, QString::number(row.month));
    list.SetItemText(item, 1, QString::number(row.day));
    list.SetItemText(item, 2, row.isholi ? QStringLiteral("예") : QStringLiteral("아니오"));
    list.SetItemText(item, 3, row.islunar ? QStringLiteral("음력") : QStringLiteral("양력"));
    list.SetItemText(item, 4, row.name);
    list.SetItemText(item, 5, remaining);
    list.SetItemData(item, row.pkey);
}

bool LoadDayInfoToCalendar()
{
    // Comes before the query, so the built-in days are loaded even when the book cannot be read.
    LoadBuiltinDayInfo();
    CADORecordset rs(&g_db);
    if (!rs.Open(kSelectAll))
        return false;
    const int count = rs.GetRecordCount();
    rs.MoveFirst();
    for (int i = 0; i < count; ++i, rs.MoveNext()) {
        const _tagDayInfoRow row = ReadRow(rs);
        // Only the calendar's copy of the name is cut; the stored one keeps its full length.
        AddUserDayInfo({row.month, row.day, row.isholi ? 2 : 0, row.islunar ? CKoreanDate::Lunar : CKoreanDate::Solar,
                        Cp949Left(row.name, kCalendarNameBytes)});
    }
    return true;
}

bool GetDayInfo(int key, _tagDayInfoRow& row, bool* read)
{
    QStringList fields;
    bool found = false;
    const bool ran = ReadRow(QStringLiteral("select pkey, tmonth, tday, isholi, islunar, name from t_dayinfo  where pkey=%1").arg(key), {},
                             fields, 6, found);
    // Set ahead of the early return, so the caller can tell a missing key (true) from a read that
    // did not run (false).
    if (read)
        *read = ran;
    if (!ran || !found || fields.size() < 6)
        return false;
    row.pkey = fields[0].toInt();
    row.month = fields[1].toInt();
    row.day = fields[2].toInt();
    row.isholi = fields[3] == QLatin1String("T");
    row.islunar = fields[4] == QLatin1String("T");
    row.name = fields[5];
    return true;
}

QString DayInfoReadFailureText()
{
    return BookFailureText(QStringLiteral("기념일을 읽지 못했습니다."));
}

bool InsertDayInfo(_tagDayInfoRow& row)
{
    // The name is bound as a parameter, so quotes in it need no doubling; numbers and flags are
    // written into the statement.
    const QString statement = QStringLiteral("insert into t_dayinfo (tmonth, tday, isholi, islunar, name) values(%1,%2,%3,%4,?)")
                                  .arg(row.month)
                                  .arg(row.day)
                                  .arg(QLatin1String(Bit(row.isholi)), QLatin1String(Bit(row.islunar)));
    if (!ExecuteSQL(statement, {row.name}))
        return false;
    // The caller tells why; the key's own statement is no message.
    QString key;
    bool found = false;
    // Must directly follow the insert, since another insert would change the identity. The new row
    // has already been written by now, so false here does not mean that nothing was stored.
    if (!ReadValue(QStringLiteral("select @@identity"), {}, key, found) || key.isEmpty())
        return false;
    row.pkey = key.toInt();
    return true;
}

bool UpdateDayInfo(const _tagDayInfoRow& row)
{
    const QString statement =
        QStringLiteral("update t_dayinfo set tmonth=%1, tday=%2, isholi=%3, islunar=%4, name=? where pkey=%5")
            .arg(row.month)
            .arg(row.day)
            .arg(QLatin1String(Bit(row.isholi)), QLatin1String(Bit(row.islunar)))
            .arg(row.pkey);
    // A key that matches no row has stored nothing.
    return ExecuteSQL(statement, {row.name}) && g_db.GetRowsAffected() > 0;
}

bool DeleteDayInfo(int key)
{
    // Unlike the update, this does not check the affected rows, so a key that matches nothing is
    // no failure.
    return ExecuteSQL(QStringLiteral("delete from t_dayinfo where pkey=%1").arg(key));
}

bool DayInfoRemaining(const QDateTime& now, int month, int day, bool lunar, QString& text)
{
    text.clear();
    CKoreanDate date;
    // A day that does not exist this year counts as today, which has already begun.
    if (!date.SetDate(now.date().year(), month, day, lunar ? CKoreanDate::Lunar : CKoreanDate::Solar, false))
        date.SetDate(now.date().year(), now.date().month(), now.date().day());
    const QDateTime start(QDate(date.GetYear(), date.GetMonth(), date.GetDay()), QTime(0, 0));
    // Strictly later: at exactly midnight the day still counts as ahead and gives "0일".
    if (now > start)
        return false;
    // Whole days, rounded down: from March 1, 10:00 to March 5 there are 309600 seconds, which
    // gives 3.
    text = QStringLiteral("%1일").arg(now.secsTo(start) / 86400);
    if (lunar)
        text += QStringLiteral("(%1-%2-%3)").arg(date.GetYear()).arg(date.GetMonth()).arg(date.GetDay());
    return true;
}
