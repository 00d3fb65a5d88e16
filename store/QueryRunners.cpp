/*
 * Runs single statements on g_db and hands back rows, single values, sums, new keys or a filled
 * list. ReadRow does the reading for the row and value functions: the Read functions stay silent
 * and report a missing record through found, while the Select functions are built on them and add
 * the message. The two insert functions differ in what remains when the new key cannot be read:
 * one leaves the row, the other rolls it back.
 */
#include "store/QueryRunners.h"

#include "platform/MessageBox.h"
#include "store/BookErrors.h"
#include "store/CADORecordset.h"
#include "store/CTransactionGuard.h"
#include "store/DataHelpers.h"
#include "store/ListControl.h"

#include <algorithm>

bool SelectRow(const QString& statement, QStringList& texts, int n)
{
    return SelectRow(statement, QVariantList(), texts, n);
}

bool SelectRow(const QString& statement, const QVariantList& values, QStringList& texts, int n)
{
    bool found = false;
    if (!ReadRow(statement, values, texts, n, found)) {
        ShowMessage(BookFailureText(QStringLiteral("Select Error :") + statement));
        return false;
    }
    // The query ran, so false here means only that there was no record, and no message is shown.
    return found;
}

bool SelectValue(const QString& statement, QString& text)
{
    return SelectValue(statement, QVariantList(), text);
}

bool SelectValue(const QString& statement, const QVariantList& values, QString& text)
{
    QStringList texts;
    if (!SelectRow(statement, values, texts, 1))
        return false;
    text = texts.value(0);
    return true;
}

bool ReadRow(const QString& statement, const QVariantList& values, QStringList& texts, int n, bool& found)
{
    // Cleared before the query opens, so it is false after a failure too.
    found = false;
    CADORecordset rs(&g_db);
    if (!rs.Open(statement, values))
        return false;
    if (rs.GetRecordCount() == 0)
        return true;
    found = true;
    // Asking for 3 fields of a 2-field query reads 2.
    const int k = std::min(rs.GetFieldCount(), n);
    rs.MoveFirst();
    // The list must reach k entries before texts[i] is handed out below; a longer list keeps its
    // extra entries.
    while (texts.size() < k)
        texts.append(QString());
    for (int i = 0; i < k; ++i)
        rs.GetFieldValue(i, texts[i]);
    return true;
}

bool ReadValue(const QString& statement, const QVariantList& values, QString& text, bool& found)
{
    QStringList texts;
    if (!ReadRow(statement, values, texts, 1, found))
        return false;
    if (found)
        text = texts.value(0);
    return true;
}

bool ReadSum(const QString& statement, Money& sum, bool* present)
{
    // Set to zero up front, so a failed query does not leave an old amount in sum.
    sum = Money();
    QString text;
    bool found = false;
    if (!ReadValue(statement, {}, text, found))
        return false;
    sum = MoneyStrToMoney(text);
    // A sum over no rows still returns one record, so found cannot tell; the empty text does. A
    // failed query returns earlier and leaves present unwritten.
    if (present)
        *present = !text.isEmpty();
    return true;
}

bool OpenQuery(CADORecordset& rs, const QString& statement, const QVariantList& values)
{
    if (rs.Open(statement, values))
        return true;
    ShowMessage(BookFailureText(QStringLiteral("Select Error :") + statement));
    return false;
}

bool SelectNewKey(int& key)
{
    QString text;
    // @@identity gives the connection's latest identity value, so this must run before another
    // insert on g_db.
    if (!SelectValue(QStringLiteral("select @@identity"), text) || text.isEmpty())
        return false;
    key = text.toInt();
    return true;
}

bool InsertAndReadKey(const QString& statement, const QVariantList& values, int* key, const QString& keyError)
{
    if (!ExecuteSQL(statement, values))
        return false;
    int newKey = 0;
    if (!SelectNewKey(newKey)) {
        ShowMessage(keyError);
        return false;
    }
    if (key)
        *key = newKey;
    return true;
}

bool InsertAndReadKeyOrUndo(const QString& statement, const QVariantList& values, int* key, const QString& keyError)
{
    CTransactionGuard guard;
    if (!guard.IsActive() || !ExecuteSQL(statement, values))
        return false;
    int newKey = 0;
    if (!SelectNewKey(newKey)) {
        // Undone before the message, so the transaction is not left open while it is shown.
        guard.Rollback();
        ShowMessage(keyError);
        return false;
    }
    if (!guard.Commit())
        return false;
    // Handed out only after the commit, so the caller never holds the key of a row that was not
    // kept.
    if (key)
        *key = newKey;
    return true;
}

bool ExecuteSQL(const QString& statement)
{
    return g_db.Execute(statement);
}

bool ExecuteSQL(const QString& statement, const QVariantList& values)
{
    return g_db.Execute(statement, values);
}

bool QueryToList(const QString& statement, IListControl* list, int listWidth, QString* failure)
{
    if (failure)
        failure->clear();
    CADORecordset rs(&g_db);
    if (!list)
        return false;
    if (!rs.Open(statement)) {
        if (failure)
            *failure = rs.GetLastErrorDescription();
        return false;
    }
    const int n = rs.GetFieldCount();
    if (n == 0)
        return false;
    // A listWidth of 315 with 4 fields gives (315 - 15) / 4 = 75 per column; without a width, -1
    // is passed on.
    const int width = listWidth > 0 ? (listWidth - 15) / n : -1;
    for (int i = 0; i < n; ++i)
        list->InsertColumn(i, rs.GetFieldName(i), IListControl::AlignLeft, width);
    // The headings are already in place at this point; the rows the list had are not cleared.
    if (rs.GetRecordCount() == 0)
        return false;
    list->DeleteAllItems();
    rs.MoveFirst();
    for (int row = 0; row < rs.GetRecordCount(); ++row, rs.MoveNext()) {
        QString text;
        rs.GetFieldValue(0, text);
        const int item = list->InsertItem(list->GetItemCount(), text);
        for (int i = 1; i < n; ++i) {
            rs.GetFieldValue(i, text);
            list->SetItemText(item, i, text);
        }
    }
    return true;
}
