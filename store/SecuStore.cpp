/*
 * Keeps the entries of t_secu: adds, changes, deletes and reads them, and lists their titles in a
 * combo box. InsertSecu stores only title and check value; UpdateSecu writes the remaining fields
 * later under the key. GetSecu needs both the key and the check value to match.
 */
#include "store/SecuStore.h"

#include "platform/MessageBox.h"
#include "store/BookErrors.h"
#include "store/CADORecordset.h"
#include "store/CTransactionGuard.h"
#include "store/ListControl.h"
#include "store/QueryRunners.h"

bool InsertSecu(const QString& title, const QString& check, int& key)
{
    CTransactionGuard guard;
    if (!ExecuteSQL(QStringLiteral("insert into t_secu (s_title, s_pw) values \t\t\t   (?, ?)"), {title, check}))
        return false;
    QString newKey;
    if (!SelectValue(QStringLiteral("select @@identity"), newKey) || newKey.isEmpty()) {
        // The row is taken back, since the caller would have no key to reach it by.
        guard.Rollback();
        ShowMessage(BookFailureText(QStringLiteral("Error 5")));
        return false;
    }
    if (!guard.Commit())
        return false;
    // Set only after the commit; on failure the caller's key is unchanged.
    key = newKey.toInt();
    return true;
}

bool DeleteSecu(int key)
{
    return ExecuteSQL(QStringLiteral("delete from t_secu where s_key=%1").arg(key));
}

bool UpdateSecu(int key, const QString& check, const QString& memo, const QString& data, const QString& numbers,
                const QString& title)
{
    // An update that reaches no row has written nothing: the entry was not saved.
    return ExecuteSQL(QStringLiteral("update t_secu set s_pw=?, s_memo=?, s_datas=?, s_num=?, s_title=? where s_key=%1").arg(key),
                      {check, memo, data, numbers, title})
        && g_db.GetRowsAffected() > 0;
}

bool GetSecu(int key, const QString& check, QString& memo, QString& data, QString& numbers, bool* found)
{
    if (found)
        *found = false;
    QStringList fields;
    bool exists = false;
    if (!ReadRow(QStringLiteral("select s_datas, s_memo, s_num from t_secu where s_pw=? and s_key=%1").arg(key), {check}, fields, 3,
                 exists))
        return false;
    // No match is still a successful read: true with found false and the outputs untouched,
    // whether the key is unknown or the check value differs.
    if (!exists || fields.size() < 3)
        return true;
    if (found)
        *found = true;
    // The select order is data, memo, numbers, which is not the order of the parameters.
    data = fields[0];
    memo = fields[1];
    numbers = fields[2];
    return true;
}

bool FillSecuList(IComboControl* combo)
{
    if (!combo)
        return false;
    CADORecordset rs(&g_db);
    if (!rs.Open(QStringLiteral("select s_key, s_title from t_secu order by s_key")))
        return false;
    combo->ResetContent();
    const int count = rs.GetRecordCount();
    rs.MoveFirst();
    for (int i = 0; i < count; ++i, rs.MoveNext()) {
        int key = -1;
        QString title;
        rs.GetFieldValue(0, key);
        rs.GetFieldValue(1, title);
        // The key is attached at the index AddString returns, so it stays with its title wherever
        // the combo box places it.
        combo->SetItemData(combo->AddString(title), key);
    }
    return true;
}
