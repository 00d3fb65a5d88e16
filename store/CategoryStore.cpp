/*
 * Reads and writes the categories in t_item, where a major has it_highkey -1 and a minor carries
 * the key of its major. Lists of keys and names pass through ReadKeyNameRows into a list or a
 * combo box, and the details of a single minor through ReadItemInfo. Changes that take several
 * statements run inside a CTransactionGuard, so leaving early undoes them. The account that
 * CountItemUse stores in it_flag is the one GetItemInfo later looks up.
 */
#include "store/CategoryStore.h"

#include "platform/MessageBox.h"
#include "store/BookErrors.h"
#include "store/CADORecordset.h"
#include "store/CTransactionGuard.h"
#include "store/QueryRunners.h"

#include <cmath>

namespace {
// The major key binds first and the kind second, the reverse of the parameter order in
// FillItemList and ReadItemChoices. The key as last sort column keeps items of equal order in a
// fixed sequence.
const QString kSelectKind =
    QStringLiteral("select it_key, it_name from t_item where it_highkey=? and it_isincome=? order by it_order, it_key");

// The key and name of each row of a query; false when it fails.
bool ReadKeyNameRows(const QString& statement, const QVariantList& values, QList<QPair<int, QString>>& rows)
{
    // Cleared before the query, so a failure leaves the caller an empty list rather than the rows
    // of an earlier call.
    rows.clear();
    CADORecordset rs;
    if (!OpenQuery(rs, statement, values))
        return false;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        int key = 0;
        QString name;
        rs.GetFieldValue(0, key);
        rs.GetFieldValue(1, name);
        rows.append({key, name});
    }
    return true;
}

// The same, false also when there is no row.
bool ReadKeyNames(const QString& statement, const QVariantList& values, QList<QPair<int, QString>>& rows)
{
    return ReadKeyNameRows(statement, values, rows) && !rows.isEmpty();
}

// Fills the list box from a query of key and name; false when there is no row or it fails.
bool FillKeyNameList(IComboControl* listBox, const QString& statement, const QVariantList& values)
{
    // Emptied before reading, so a failed or empty query does not leave old choices behind.
    // Without a list box the function only tells whether there are rows.
    if (listBox)
        listBox->ResetContent();
    QList<QPair<int, QString>> rows;
    if (!ReadKeyNames(statement, values, rows))
        return false;
    for (const auto& [key, name] : rows)
        if (listBox)
            listBox->SetItemData(listBox->AddString(name), key);
    return true;
}

// Limits the list by use to 15 items and decides where the menu by major starts a new column.
constexpr int kQuickColumnRows = 15;

// A name as menu text: its own '&' is no accelerator.
QString MenuText(QString name)
{
    // "R&D" becomes "R&&D", which a menu draws with a single '&'.
    return name.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// GetItemInfo's reads, one after the other; ran is false once one of them could not run.
bool ReadItemInfo(int lowKey, ItemInfo& info, bool& ran)
{
    // Fills info step by step, so after a false result some fields may already be set and should
    // not be used.
    QStringList row;
    bool found = false;
    ran = ReadRow(QStringLiteral("select it_highkey, it_name, it_flag, it_prop, it_memo from t_item where it_key=?"), {lowKey}, row, 5, found);
    if (!ran || !found)
        return false;
    info.highKey = row.value(0).toInt();
    info.lowName = row.value(1);
    info.lastAccount = row.value(2).toInt();
    // An empty it_prop becomes -1, which keeps "not set" apart from a stored 0.
    info.prop = row.value(3).isEmpty() ? -1 : row.value(3).toInt();
    info.memo = row.value(4);
    // A major has no major above it. Asking for one is answered with false while ran stays true:
    // not found, but no read error.
    if (info.highKey < 0)
        return false;
    ran = ReadValue(QStringLiteral("select it_name from t_item where it_key=?"), {info.highKey}, info.highName, found);
    if (!ran || !found)
        return false;
    // InsertItem stores -1 in it_flag, so a minor not used yet skips this block and still
    // succeeds, its account fields left as they were.
    if (info.lastAccount > 0) {
        // The account as the pickers offer it: of a kind with income and expense, or of no kind.
        QStringList account;
        ran = ReadRow(QStringLiteral("select  t_account.a_name, t_account.a_money, t_acctype.at_name from t_account left outer join t_acctype "
                                     "on t_account.a_kind = t_acctype.at_key where (t_acctype.at_type is null or t_acctype.at_type <> 0) "
                                     "and t_account.a_key=?"),
                      {info.lastAccount}, account, 3, found);
        // If the account is gone or its kind is excluded, the whole lookup counts as not found,
        // although the names have been filled in.
        if (!ran || !found)
            return false;
        info.accountName = account.value(0);
        // Cuts the fraction toward zero: -1234.56 becomes -1234.
        info.accountBalance = static_cast<qint64>(std::trunc(account.value(1).toDouble()));
        info.accountKindName = account.value(2);
    }
    return true;
}
}

// A highKey of -1 makes a major, the key of a major makes a minor. The new row's key comes back
// through key.
bool InsertItem(int kind, const QString& name, int* key, int order, int highKey, int prop, const QString& memo)
{
    return InsertAndReadKey(QStringLiteral("insert into t_item  (it_highkey, it_isincome, it_order, it_flag, it_name, it_prop, it_memo) "
                                           "values (?, ?, ?, -1, ?, ?, ?)"),
                            {highKey, kind, order, name, prop, memo}, key, QStringLiteral("Error 6"));
}

bool FillItemList(int kind, IComboControl* listBox, int highKey)
{
    return FillKeyNameList(listBox, kSelectKind, {highKey, kind});
}

// No rows is a success here, unlike in FillItemList, so a caller can tell an empty major from a
// failed read.
bool ReadItemChoices(int kind, int highKey, QList<QPair<int, QString>>& rows)
{
    return ReadKeyNameRows(kSelectKind, {highKey, kind}, rows);
}

// Covers all kinds at once; sorting by it_isincome first keeps the items of one kind together.
bool FillItemListAll(IComboControl* listBox, int highKey)
{
    return FillKeyNameList(listBox,
                           QStringLiteral("select it_key, it_name from t_item where it_highkey=?  order by it_isincome, it_order, it_key"),
                           {highKey});
}

// The position in the box becomes it_order, counted from 0: the third line gets 2. The item data
// must be the category keys, as the fill functions set them.
bool SetItemOrder(const IComboControl& listBox)
{
    CTransactionGuard unit;
    bool stored = true;
    // Stops at the first failed update; the guard then undoes those before it, so a
    // half-renumbered order is never kept.
    for (int i = 0; i < listBox.GetCount() && stored; ++i)
        stored = ExecuteSQL(QStringLiteral("update t_item set it_order=%1 where it_key=%2").arg(i).arg(listBox.GetItemData(i)));
    if (stored && unit.Commit())
        return true;
    ShowMessage(BookFailureText(QStringLiteral("항목의 순서를 저장하지 못했습니다.")));
    return false;
}

// Writes all three columns each time, so a caller changing just the name has to pass the present
// prop and memo as well.
bool UpdateItem(const QString& name, int key, int prop, const QString& memo)
{
    return ExecuteSQL(QStringLiteral("update t_item set it_name=?, it_prop=?, it_memo=? where it_key=?"), {name, prop, memo, key});
}

// Returning early leaves the guard uncommitted, and its destructor restores what was deleted. Only
// t_item is named here, so transactions filed under the key are left to the caller.
bool DeleteItem(int key, bool withMinors)
{
    CTransactionGuard unit;
    if (!ExecuteSQL(QStringLiteral("delete from t_item where it_key=?"), {key}))
        return false;
    if (withMinors && !ExecuteSQL(QStringLiteral("delete from t_item where it_highkey=?"), {key}))
        return false;
    return unit.Commit();
}

bool GetItemInfo(int lowKey, ItemInfo& info, bool* read)
{
    bool ran = true;
    const bool found = ReadItemInfo(lowKey, info, ran);
    // read separates the two meanings of false: true means that there is no such minor or account,
    // false that a query could not run.
    if (read)
        *read = ran;
    return found;
}

QString ItemReadFailureText()
{
    return BookFailureText(QStringLiteral("항목을 읽지 못했습니다."));
}

bool CountItemUse(int key, int accountKey)
{
    // coalesce lets a null count start at 1 on the first use; without it null + 1 would stay null.
    // The account replaces the one remembered before.
    return ExecuteSQL(QStringLiteral("update t_item set it_use = coalesce(it_use, 0) + 1, it_flag=? where it_key = ?"), {accountKey, key});
}

// Advances the caller's counter: a letter counter at 'A' gives "&A " and moves on to 'B'. After
// 'Z' the label is empty and the counter stands still, so later items appear without an
// accelerator.
QString MenuAccelLabel(int& counter, bool letters)
{
    if (!letters)
        return QStringLiteral("&%1 ").arg(counter++);
    if (counter > 'Z')
        return QString();
    return QStringLiteral("&%1 ").arg(QChar(counter++));
}

// Builds two parts: first the most used items, then the used items grouped under their majors. On
// false the entries may hold the first part alone, so they are usable only after true.
bool GetQuickItemMenu(int kind, QList<QuickMenuEntry>& entries)
{
    entries.clear();
    CADORecordset byUse;
    if (!OpenQuery(byUse, QStringLiteral("select lowkey, lowname from itemview where income=? and lowuse>0 order by lowuse desc, lowkey"), {kind}))
        return false;
    if (byUse.GetRecordCount() == 0) {
        ShowMessage(QStringLiteral("빠른 항목 선택 메뉴는 한 번이라도 거래를 입력한 후에 나옵니다."));
        return false;
    }
    entries.append({QStringLiteral("사용횟수 순으로"), 0, true, false});
    int number = 0;
    // Takes the 15 most used at most, numbered 0 to 14.
    for (byUse.MoveFirst(); !byUse.IsEOF() && number < kQuickColumnRows; byUse.MoveNext()) {
        int key = 0;
        QString name;
        byUse.GetFieldValue(0, key);
        byUse.GetFieldValue(1, name);
        // The id is key + 1 because headings carry 0; whoever handles the choice has to subtract 1
        // again.
        entries.append({MenuAccelLabel(number, false) + MenuText(name), key + 1, false, false});
    }

    CADORecordset byMajor;
    if (!OpenQuery(byMajor, QStringLiteral("select  lowkey, lowname, highkey, highname from itemview where lowuse>0 and  income=?  order by highorder, highkey, loworder, lowkey"),
                   {kind}))
        return false;
    // -1 makes the first item open a new column, which sets this part apart from the list by use.
    int row = -1;
    int previousMajor = -1;
    int letter = 'A';
    for (byMajor.MoveFirst(); !byMajor.IsEOF(); byMajor.MoveNext()) {
        int key = 0, major = 0;
        QString name, majorName;
        byMajor.GetFieldValue(0, key);
        byMajor.GetFieldValue(1, name);
        byMajor.GetFieldValue(2, major);
        byMajor.GetFieldValue(3, majorName);
        bool pendingBreak = false;
        // With one major and 20 used minors, the heading and 15 minors fill the first column as
        // row runs from 1 to 15; the sixteenth minor opens the next column and resets row to 0.
        if (row == -1 || row >= kQuickColumnRows) {
            pendingBreak = true;
            row = 0;
        } else {
            ++row;
        }
        // The heading takes over the column break so that it tops the new column and its item
        // follows below it. It counts as a row too.
        if (major != previousMajor) {
            entries.append({MenuText(majorName), 0, true, pendingBreak});
            pendingBreak = false;
            ++row;
            previousMajor = major;
        }
        entries.append({MenuAccelLabel(letter, true) + MenuText(name), key + 1, false, pendingBreak});
    }
    return true;
}

// Fails when the kind has no major at all, but succeeds with an empty list when the excepted one
// was the only one.
bool GetOtherMajors(int kind, int exceptKey, QList<QPair<int, QString>>& majors)
{
    if (!ReadKeyNames(QStringLiteral("select it_key, it_name from t_item where it_isincome=? and it_highkey=-1 order by it_order, it_key"), {kind}, majors))
        return false;
    majors.removeIf([exceptKey](const QPair<int, QString>& major) { return major.first == exceptKey; });
    return true;
}

// Changes only the parent. The kind in it_isincome stays as it is, so highKey should be a major of
// the same kind.
bool SetItemMajor(int lowKey, int highKey)
{
    return ExecuteSQL(QStringLiteral("update t_item set it_highkey=? where it_key=?"), {highKey, lowKey});
}
