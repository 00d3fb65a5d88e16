/*
 * Stores and reads the memos of t_memo through the query runners on g_db. Both single-memo getters
 * build a select and hand it to ReadMemo, which keeps a failed query apart from a date or key
 * without a memo. SaveMemo depends on that difference: it looks the date up first, then updates
 * the row found or inserts a new one. FillMemoList lists a period or a search, and matches the
 * search text in code rather than in SQL.
 */
#include "store/MemoStore.h"

#include "store/BookErrors.h"
#include "store/CADORecordset.h"
#include "store/DataHelpers.h"
#include "store/ListControl.h"
#include "store/QueryRunners.h"

namespace {
// Reads pkey, title and tmemo of the first row; -1 when there is none or it cannot be read
// (read false).
int ReadMemo(const QString& statement, QString& title, QString& text, bool* read)
{
    QStringList fields;
    bool found = false;
    const bool ran = ReadRow(statement, {}, fields, 3, found);
    // A query that ran but found no row gives read true with -1; a failed one gives read false
    // with -1.
    if (read)
        *read = ran;
    if (!ran || !found || fields.size() < 3)
        return -1;
    title = fields[1];
    text = fields[2];
    return fields[0].toInt();
}
}

bool SaveMemo(int year, int month, int day, const QString& title, const QString& text)
{
    QString oldTitle, oldText;
    bool read = false;
    const int key = GetMemoByDate(year, month, day, oldTitle, oldText, &read);
    // A failed lookup also yields -1, so going on would insert a second memo for a date that may
    // already have one.
    if (!read)
        return false;
    if (key >= 0)
        return UpdateMemo(key, title, text);
    // Only the date, built from numbers, is placed in the statement itself; title and text go to
    // the placeholders.
    return ExecuteSQL(QStringLiteral("insert into t_memo (tdate, title, tmemo) values(%1, ?, ?)").arg(DateToSql(year, month, day)),
                      {title, text});
}

int GetMemoByDate(int year, int month, int day, QString& title, QString& text, bool* read)
{
    return ReadMemo(QStringLiteral("select pkey, title, tmemo from t_memo where tdate=%1").arg(DateToSql(year, month, day)),
                    title, text, read);
}

int GetMemo(int key, QString& title, QString& text, bool* read)
{
    return ReadMemo(QStringLiteral("select pkey, title, tmemo from t_memo where pkey=%1").arg(key), title, text, read);
}

bool DeleteMemo(int key)
{
    return ExecuteSQL(QStringLiteral("delete from t_memo where pkey=%1").arg(key));
}

QString MemoReadFailureText()
{
    return BookFailureText(QStringLiteral("메모를 읽지 못했습니다."));
}

bool UpdateMemo(int key, const QString& title, const QString& text)
{
    // An update that reaches no row has written nothing: the memo was not saved.
    return ExecuteSQL(QStringLiteral("update t_memo set title=?, tmemo=? where pkey=%1").arg(key), {title, text})
        && g_db.GetRowsAffected() > 0;
}

bool FillMemoList(int y1, int m1, int d1, int y2, int m2, int d2, IListControl* list, const QString& search)
{
    if (!list)
        return false;
    const bool searching = !search.isEmpty();
    QString statement = searching ? QStringLiteral("select pkey, title, tdate, tmemo from t_memo ")
                                  : QStringLiteral("select pkey, title, tdate from t_memo where  tdate>=%1 and tdate<=%2 ")
                                        .arg(DateToSql(y1, m1, d1), DateToSql(y2, m2, d2));
    statement += QStringLiteral(" order by tdate");
    CADORecordset rs(&g_db);
    if (!rs.Open(statement))
        return false;
    list->DeleteAllItems();
    const int count = rs.GetRecordCount();
    rs.MoveFirst();
    for (int i = 0; i < count; ++i, rs.MoveNext()) {
        int key = -1;
        QString title;
        QDateTime date;
        rs.GetFieldValue(0, key);
        rs.GetFieldValue(1, title);
        rs.GetFieldValue(2, date);
        // The fourth field, tmemo, is selected only in the search statement, so it may be read
        // only here.
        if (searching) {
            QString text;
            rs.GetFieldValue(3, text);
            if (!title.contains(search) && !text.contains(search))
                continue;
        }
        // The row index comes from the list, not from i: when the first two records were skipped,
        // the third (i = 2) goes in at row 0.
        const int item = list->InsertItem(list->GetItemCount(), DateToString(date.date().year(), date.date().month(), date.date().day()));
        list->SetItemText(item, 1, title);
        list->SetItemData(item, key);
    }
    return true;
}
