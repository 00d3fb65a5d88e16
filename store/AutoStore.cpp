/*
 * Keeps the schedules of t_auto: recurring entries and the remaining payments of instalment
 * purchases, each with a packed transfer as template, its next date and a stepping rule. The sign
 * of a_count carries the state throughout: above 0 it is the payments left in a series, 0 a paused
 * schedule, -1 an active one without end. FillAutoList spreads a schedule over its missed dates,
 * and BookAuto takes one of those dates, checks it against the stored row again, enters the
 * transfer and moves the schedule on within one transaction.
 */
#include "store/AutoStore.h"

#include "calendar/ScheduleDates.h"
#include "platform/Clock.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "store/BookErrors.h"
#include "store/CADORecordset.h"
#include "store/CTransactionGuard.h"
#include "store/DataHelpers.h"
#include "store/ListControl.h"
#include "store/PackedText.h"
#include "store/QueryRunners.h"
#include "store/TransferNames.h"
#include "store/TransferStore.h"
#include "store/tagTransfer.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace {
// Values of a_mode as stored in the rows; changing them would detach the schedules already in a
// book.
constexpr int kRecurring = 0;
constexpr int kInstalment = 1;

// The date of a schedule as the dialogs write it: the "#m/d/y#" literal or "y-m-d".
QDate ParseScheduleDate(const QString& text)
{
    // The literal puts the month first: "#3/5/2024#" is 5 March 2024. Text in neither form, or
    // naming no real day, gives an invalid date, which InsertAuto and UpdateAuto refuse.
    static const QRegularExpression literal(QStringLiteral("^\\s*#(\\d{1,2})/(\\d{1,2})/(\\d{1,4})#\\s*$"));
    static const QRegularExpression plain(QStringLiteral("^\\s*(\\d{1,4})-(\\d{1,2})-(\\d{1,2})\\s*$"));
    if (const auto m = literal.match(text); m.hasMatch())
        return QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    if (const auto m = plain.match(text); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return QDate();
}

QString SqlDate(const QDate& date)
{
    return DateToSql(date.year(), date.month(), date.day());
}

QDate ReadDate(CADORecordset& rs, int field)
{
    QDateTime value;
    rs.GetFieldValue(field, value);
    return value.date();
}

QString ShownDate(const QDate& date)
{
    return date.isValid() ? DateToString(date.year(), date.month(), date.day()) : QString();
}

// The a_count of a recurring schedule: 0 hides it from the due list, -1 lets it run without end.
int CountOf(const _tagAuto& schedule)
{
    return schedule.paused ? 0 : -1;
}

// One row of a schedule list: a schedule, or in the due list one of its due dates with the
// payments still to come from that date.
struct ListedSchedule {
    int key = -1;
    QString datas;
    QDate due;
    int x = 0;
    int y = 0;
    int type = -1;
    // Payments still to come from due on, that one included; it counts payments only when
    // instalment is set.
    int count = 0;
    // Length of the whole series, including the payment made with the purchase.
    int months = 0;
    QString total;
    QString rate;
    bool instalment = false;
};

// Moves the schedule on to next after payments entries: a series counts them down and ends with
// its last payment.
bool MoveOn(int key, const _tagAuto& schedule, const QDate& next, int payments)
{
    // Must come before the update: a finished series written back with a count of 0 would read as
    // paused instead of being gone. With 5 left, 2 payments leave 3, and 5 payments delete the
    // row.
    if (schedule.count > 0 && schedule.count <= payments)
        return DeleteAuto(key);
    if (schedule.count > 0)
        return ExecuteSQL(QStringLiteral("update t_auto set a_next=%1, a_count=%2 where a_key=%3").arg(SqlDate(next)).arg(schedule.count - payments).arg(key));
    return ExecuteSQL(QStringLiteral("update t_auto set a_next=%1 where a_key=%2").arg(SqlDate(next)).arg(key));
}
}

// Stores a recurring schedule; schedule.key is set only when the insert succeeded and the new key
// was read.
bool InsertAuto(_tagAuto& schedule)
{
    const QDate next = ParseScheduleDate(schedule.next);
    if (!next.isValid())
        return false;
    int key = -1;
    if (!InsertAndReadKeyOrUndo(QStringLiteral("insert into t_auto (a_mode, a_type, a_datas, a_x, a_y, a_next, a_hori, a_count) values "
                                               "(%1, %2, ?, %3, %4, %5, %6, %7)")
                                    .arg(kRecurring)
                                    .arg(schedule.type)
                                    .arg(schedule.x)
                                    .arg(schedule.y)
                                    .arg(SqlDate(next))
                                    .arg(schedule.hori)
                                    .arg(CountOf(schedule)),
                                {schedule.datas}, &key, QStringLiteral("Error 4")))
        return false;
    schedule.key = key;
    return true;
}

// Rewrites the row from schedule, except that the template comes from packedText and a_count from
// the paused flag, not from schedule.count. An update that matches no row counts as a failure, so
// a schedule deleted meanwhile is not reported as saved.
bool UpdateAuto(int key, const _tagAuto& schedule, const QString& packedText)
{
    const QDate next = ParseScheduleDate(schedule.next);
    if (!next.isValid())
        return false;
    return ExecuteSQL(QStringLiteral("update t_auto set a_type=%1, a_next=%2, a_x=%3, a_y=%4, a_hori=%5, a_datas=?, a_count=%6 where a_key=%7")
                          .arg(schedule.type)
                          .arg(SqlDate(next))
                          .arg(schedule.x)
                          .arg(schedule.y)
                          .arg(schedule.hori)
                          .arg(CountOf(schedule))
                          .arg(key),
                      {packedText})
        && g_db.GetRowsAffected() > 0;
}

bool DeleteAuto(int key)
{
    return ExecuteSQL(QStringLiteral("delete from t_auto where a_key=%1").arg(key));
}

// False means the row could not be read, or that transfer was asked for and the template does not
// unpack; in the second case found is already true and schedule is filled. A missing row gives
// true with found false, so callers have to look at found as well.
bool GetAuto(int key, _tagAuto& schedule, _tagTransfer* transfer, bool* found)
{
    if (found)
        *found = false;
    CADORecordset rs(&g_db);
    if (!rs.Open(QStringLiteral("select a_key, a_datas, a_next, a_x, a_y, a_type, a_hori, a_count from t_auto where a_key=%1").arg(key)))
        return false;
    if (rs.GetRecordCount() == 0)
        return true;
    if (found)
        *found = true;
    rs.MoveFirst();
    rs.GetFieldValue(0, schedule.key);
    rs.GetFieldValue(1, schedule.datas);
    // Written as "y-m-d", which ParseScheduleDate reads back when BookAuto works on the record.
    schedule.next = ShownDate(ReadDate(rs, 2));
    rs.GetFieldValue(3, schedule.x);
    rs.GetFieldValue(4, schedule.y);
    rs.GetFieldValue(5, schedule.type);
    rs.GetFieldValue(6, schedule.hori);
    rs.GetFieldValue(7, schedule.count);
    schedule.paused = schedule.count == 0 ? 1 : 0;
    return !transfer || UnpackTransText(schedule.datas, *transfer);
}

// Moves the schedule to next without entering a transfer; a series still loses one payment by it
// and is deleted when that was its last.
bool AdvanceAuto(int key, const QDate& next)
{
    _tagAuto schedule;
    bool found = false;
    if (!next.isValid() || !GetAuto(key, schedule, nullptr, &found) || !found)
        return false;
    return MoveOn(key, schedule, next, 1);
}

// Books the listed date listedDue. NotDue means the schedule is gone or has already moved past
// that date; Failed means nothing was kept, since every return before Commit leaves the unit to be
// undone. transfer supplies the contents, while the type comes from the schedule and the date from
// bookingDate, or from listedDue when that is invalid.
AutoBooking BookAuto(int key, const QDate& listedDue, _tagTransfer& transfer, const QDate& bookingDate, QString* error)
{
    // What went wrong with the book file, read before the unit is undone.
    const auto fail = [error](const QString& refusal = QString()) {
        if (error)
            *error = refusal.isEmpty() ? BookFailureCause(g_db) : refusal;
        return AutoBooking::Failed;
    };
    CTransactionGuard guard;
    if (!guard.IsActive())
        return fail();
    _tagAuto schedule;
    bool found = false;
    // A schedule that could not be read may well be due: only one that is gone is not.
    if (!GetAuto(key, schedule, nullptr, &found))
        return fail();
    if (!found)
        return AutoBooking::NotDue;
    // A template whose lines shifted would book the wrong amount on the wrong accounts.
    _tagTransfer stored;
    // GetAuto was called without a transfer so that a damaged template gets its own message
    // instead of passing for a failed read.
    if (!UnpackTransText(schedule.datas, stored))
        return fail(DamagedScheduleMessage(PackedTextTitle(schedule.datas)));
    // The list may be older than the row: once the date has been booked, next lies behind it, and
    // a second booking stops here.
    const QDate next = ParseScheduleDate(schedule.next);
    if (next.isValid() && listedDue < next)
        return AutoBooking::NotDue;
    // The dates the due list offers; the stored one may also be entered ahead of its day.
    const QList<QDate> dates = ScheduleDueDates(next, schedule.x, schedule.y, schedule.hori, schedule.count, std::max(next, Clock::Today()));
    const qsizetype index = dates.indexOf(listedDue);
    // The schedule does not fall on this date. No database error lies behind it, so the error text
    // is emptied.
    if (index < 0) {
        if (error)
            error->clear();
        return AutoBooking::Failed;
    }
    // The next date steps on from the due date, never from the day the booking is dated, so a
    // schedule booked early or late keeps its own rhythm.
    QDate following = listedDue;
    AdvanceDueDate(following, schedule.x, schedule.y, schedule.hori);

    // Works on a copy, so the caller's transfer stays as it was unless the commit succeeds.
    _tagTransfer booking = transfer;
    const QDate date = bookingDate.isValid() ? bookingDate : listedDue;
    booking.type = schedule.type;
    booking.year = date.year();
    booking.month = date.month();
    booking.day = date.day();
    QString refusal;
    // Booking a later date also uses up the missed ones before it: with three dates due and the
    // third chosen, index is 2 and a series loses 3 payments, so 5 left become 2. A refusal from
    // InsertTransfer takes precedence over the general cause.
    if (!InsertTransfer(booking, {}, &refusal) || !MoveOn(key, schedule, following, static_cast<int>(index) + 1) || !guard.Commit())
        return fail(refusal);
    transfer = booking;
    return AutoBooking::Booked;
}

QString DamagedScheduleMessage(const QString& title)
{
    return QStringLiteral("예약 거래 '%1'의 거래 정보가 손상되어 입력하지 않았습니다.\n\n이 예약 거래를 지우고 다시 만드십시오.").arg(title);
}

QString ScheduleReadFailureText()
{
    return BookFailureText(QStringLiteral("예약 거래를 읽지 못했습니다."));
}

// Writes each row's position to a_order, the first sort key of FillAutoList. A failing row returns
// before Commit, so a half-written order is not kept.
bool SetAutoOrder(const IListControl& list)
{
    CTransactionGuard guard;
    for (int i = 0; i < list.GetItemCount(); ++i)
        if (!ExecuteSQL(QStringLiteral("update t_auto set a_order=%1 where a_key=%2").arg(i).arg(list.GetItemData(i))))
            return false;
    return guard.Commit();
}

// Fills list, texts or both, one entry per row in the same order, so an index into one fits the
// other when both start empty; texts is appended to, not cleared. The list is emptied only after
// the query has opened, so a failed read leaves the old rows standing.
bool FillAutoList(bool instalment, IListControl* list, bool due, QStringList* texts)
{
    const QString fields = QStringLiteral("select a_key, a_datas, a_next, a_x, a_y, a_type, a_count, a_a1, a_s2, a_s1, a_hori from t_auto where ");
    QString statement;
    const QDate today = Clock::Today();
    // The count test drops paused schedules here, whereas the recurring list below still shows
    // them.
    if (due)
        statement = fields + QStringLiteral("a_next<=%1 and a_count<>0 order by a_order, a_mode, a_key").arg(SqlDate(today));
    else if (instalment)
        statement = fields + QStringLiteral("a_mode=%1 and a_count>0 order by a_order, a_key").arg(kInstalment);
    else
        statement = fields + QStringLiteral("a_mode=%1 order by a_order, a_key").arg(kRecurring);
    CADORecordset rs(&g_db);
    if (!rs.Open(statement))
        return false;
    if (list)
        list->DeleteAllItems();

    std::vector<ListedSchedule> rows;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        ListedSchedule row;
        int hori = 0;
        rs.GetFieldValue(0, row.key);
        rs.GetFieldValue(1, row.datas);
        row.due = ReadDate(rs, 2);
        rs.GetFieldValue(3, row.x);
        rs.GetFieldValue(4, row.y);
        rs.GetFieldValue(5, row.type);
        rs.GetFieldValue(6, row.count);
        rs.GetFieldValue(7, row.months);
        rs.GetFieldValue(8, row.total);
        rs.GetFieldValue(9, row.rate);
        rs.GetFieldValue(10, hori);
        // The due list mixes both kinds, and a positive count marks a series. It is settled before
        // the loop below lowers the count.
        row.instalment = due ? row.count > 0 : instalment;
        if (!due) {
            rows.push_back(row);
            continue;
        }
        // Every date missed since the last entry, each with the payment it was due for.
        for (const QDate& date : ScheduleDueDates(row.due, row.x, row.y, hori, row.count, today)) {
            // Each copy keeps the count valid on its own date: a series of 6 with 3 left and two
            // missed dates gives rows with counts 3 and 2, shown as payments 4 and 5.
            row.due = date;
            rows.push_back(row);
            --row.count;
        }
    }
    // One schedule's dates follow each other; schedules due on one day keep the user's order.
    if (due)
        std::stable_sort(rows.begin(), rows.end(), [](const ListedSchedule& a, const ListedSchedule& b) { return a.due < b.due; });

    for (const ListedSchedule& row : rows) {
        _tagTransfer transfer;
        // A row whose template does not unpack stays listed under its title but without an amount,
        // and its text is passed on unchanged.
        const bool readable = UnpackTransText(row.datas, transfer);
        const QString title = PackedTextTitle(row.datas);
        QString packed = row.datas;
        QString period;
        if (row.instalment) {
            // The number of this payment: of 6 months with 5 left it is 6 - 5 + 1 = 2, the first
            // having been paid with the purchase.
            period = InstalmentText(row.months - row.count + 1, row.months, row.total, row.rate);
            // Interest is reckoned on the payments left, so the amount falls from one payment to
            // the next. Amount and memo are set before packing, because the packed text has to
            // carry both.
            transfer.money = InstalmentTotal(transfer.money, row.count, row.rate);
            transfer.memo += QLatin1Char('(') + period + QLatin1Char(')');
            // A damaged template is never rebuilt into a sound-looking one.
            if (readable)
                packed = PackTransText(title, transfer);
        } else {
            period = AutoPeriodText(row.x, row.y);
        }
        if (texts)
            texts->append(packed);
        if (list) {
            const int item = list->InsertItem(list->GetItemCount(), row.instalment ? QStringLiteral("할부") : TypeName(row.type));
            list->SetItemData(item, row.key);
            list->SetItemText(item, 1, title);
            list->SetItemText(item, 2, readable ? FormatMoney(transfer.money) : QString());
            list->SetItemText(item, 3, ShownDate(row.due));
            list->SetItemText(item, 4, period);
        }
    }
    return true;
}

// Reads the stepping rule from x and y. From 100 up, x - 100 is a number of weeks and y the
// weekday from 0 for Sunday: 102 and 1 mean every 2 weeks on Monday. With x 0, y is a number of
// days; otherwise x counts months and y is the day, 0 standing for the last one.
QString AutoPeriodText(int x, int y)
{
    if (x >= 100) {
        static const char* const kWeekdays[] = {"일", "월", "화", "수", "목", "금", "토"};
        // A damaged row may hold any weekday: it shows the period alone.
        if (y < 0 || y > 6)
            return QStringLiteral("%1주마다").arg(x - 100);
        return QStringLiteral("%1주마다 %2요일").arg(x - 100).arg(QString::fromUtf8(kWeekdays[y]));
    }
    if (x == 0)
        return QStringLiteral("%1일 마다").arg(y);
    if (y == 0)
        return QStringLiteral("%1개월마다 마직막날").arg(x);
    return QStringLiteral("%1개월마다 %2일").arg(x).arg(y);
}

// One payment with its interest: 100,000 a month with 5 months left at 12 percent adds 100,000 × 5
// × 12 / 1200 = 5,000 and gives 105,000. Without a rate above 0, or when monthly does not convert
// to Money, monthly comes back unchanged.
double InstalmentTotal(double monthly, int months, const QString& rate)
{
    const int percent = ParseLeadingInt(rate);
    const std::optional<Money> amount = Money::FromDouble(monthly);
    if (rate.isEmpty() || percent <= 0 || !amount)
        return monthly;
    // months × monthly × percent / 100 / 12, worked out exactly and rounded once to the book's
    // four decimals: the share the entry form asks about is the one booked, to the last digit.
    const Money interest = Money::FromUnits(amount->ToUnits() * months * percent).DividedBy(1200);
    return (*amount + interest).ToDouble();
}

// MemoWithoutInstalmentText recognises this exact wording, so its pattern has to change together
// with the format here.
QString InstalmentText(int payment, int months, const QString& total, const QString& rate)
{
    const QString text = QStringLiteral("%1/%2개월 %3").arg(payment).arg(months).arg(total);
    return rate.trimmed().isEmpty() ? text : text + QLatin1Char(' ') + rate + QLatin1Char('%');
}

// Takes off the tail that FillAutoList appends to a memo: "TV(2/6개월 600,000 12%)" becomes "TV". A
// memo without such a tail is returned whole.
QString MemoWithoutInstalmentText(const QString& memo)
{
    if (!memo.endsWith(QLatin1Char(')')))
        return memo;
    // The rate is free text: the shortest tail that reads as the whole instalment text is it.
    static const QRegularExpression text(QStringLiteral("^\\(([0-9]+)/([0-9]+)개월 -?[0-9,]+(?:\\.[0-9]+)?(?: .*%)?\\)$"));
    // Tries each opening bracket from the right, since a rate may contain brackets itself: in
    // "(2/6개월 600,000 1(a)%)" the inner one fails and the outer one matches. The search must stop
    // at index 0, because lastIndexOf takes a start of -1 as the last character and would begin
    // again.
    for (qsizetype open = memo.lastIndexOf(QLatin1Char('(')); open >= 0; open = open > 0 ? memo.lastIndexOf(QLatin1Char('('), open - 1) : -1) {
        const QRegularExpressionMatch match = text.match(memo.mid(open));
        if (!match.hasMatch())
            continue;
        const int payment = match.captured(1).toInt();
        const int months = match.captured(2).toInt();
        // Only a payment number that fits its series is cut off, so "(7/6개월 100)" stays in the
        // memo. Digits too long for an int convert to 0 and fail here too.
        if (months >= 2 && payment >= 1 && payment <= months)
            return memo.left(open);
    }
    return memo;
}

// Creates the series for the payments after the purchase, which must already be stored, because
// its key goes into a_halbukey. Fewer than 2 months or an unreal date is refused. For 6 months,
// a_a1 is 6 and a_count 5, so the list begins at payment 2 of 6.
bool InsertInstalmentAuto(const _tagTransfer& purchase, const QString& memo, double monthly, double total)
{
    QDate first(purchase.year, purchase.month, purchase.day);
    if (purchase.key <= 0 || purchase.halbu < 2 || !first.isValid())
        return false;
    _tagTransfer payment;
    payment.memo = memo;
    payment.low = purchase.low;
    // The template holds the plain monthly amount; FillAutoList adds the interest for each date,
    // so including it here would charge it twice.
    payment.money = monthly;
    payment.to = purchase.to;
    payment.from = purchase.from;
    payment.ttype = purchase.ttype;
    // The series starts one step after the purchase, while a_y keeps the day of the purchase
    // itself for later steps.
    AdvanceScheduleDate(first, true, 1, purchase.day, 0);
    // The first month was paid with the purchase itself.
    return ExecuteSQL(QStringLiteral("insert into t_auto (a_mode, a_type, a_datas, a_x, a_y, a_next, a_hori, a_a1 , a_count, a_halbukey, "
                                     "a_s1, a_s2 ) values (%1, %2, ?, %3, %4, %5, %6, %7, %8, %9, ?, ?)")
                          .arg(kInstalment)
                          .arg(TransType::Expense)
                          .arg(1)
                          .arg(purchase.day)
                          .arg(SqlDate(first))
                          .arg(0)
                          .arg(purchase.halbu)
                          .arg(purchase.halbu - 1)
                          .arg(purchase.key),
                      {PackTransText(memo, payment), purchase.halburate, FormatMoney(total, true)});
}
