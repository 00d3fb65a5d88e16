/*
 * Stores accounts and account kinds in t_account and t_acctype and fills the lists and combos that
 * show them. An account's a_kind names its kind's at_key, and the outer joins keep accounts whose
 * kind no longer exists. An account's a_check may name another account, with -1 for none, and
 * GetBalanceTarget decides whether a booking follows that link. Most functions return whether the
 * statement ran, so a missing row is reported separately. Changes that take several statements are
 * committed together through CTransactionGuard.
 */
#include "store/AccountStore.h"

#include "platform/MessageBox.h"
#include "store/BookErrors.h"
#include "store/CADORecordset.h"
#include "store/CTransactionGuard.h"
#include "store/DataHelpers.h"
#include "platform/Numbers.h"
#include "store/QueryRunners.h"

// Indexed by the at_type stored in the database, from 0 to TYPE_COUNT - 1. Reordering the names
// would relabel the kinds already saved.
const char* const g_szAccTypeName[TYPE_COUNT] = {"수입/지출 사용안함", "일반", "신용카드", "체크카드", "통장(계좌)"};

namespace {
struct KindRow {
    int key = 0;
    QString name;
    int type = 0;
};

// The account kinds in their order; false when the query fails.
bool ReadKinds(QList<KindRow>& kinds)
{
    // at_key settles the order of kinds that share an at_order, so the list comes out the same
    // each time.
    CADORecordset rs;
    if (!OpenQuery(rs, QStringLiteral("select at_key, at_name, at_type from t_acctype order by at_order, at_key")))
        return false;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
        kinds.append({rs.GetInt(0), rs.GetText(1), rs.GetInt(2)});
    return true;
}

// An amount as pw_add reads it exactly: a number where a double keeps it, else its text.
QString AmountLiteral(const Money& amount)
{
    // The result is put into the SQL text itself, not bound as a parameter. In quotes the amount
    // arrives as text, so digits beyond a double's precision are not rounded on the way.
    return amount.FitsDouble() ? amount.ToText() : QLatin1Char('\'') + amount.ToText() + QLatin1Char('\'');
}

// The twelve values stand in the order of the columns in both InsertAccount and UpdateAccount. A
// new column has to be added in the same place in all three, or values land in the wrong fields.
QVariantList AccountValues(const _tagAccount& a)
{
    return {a.kind, a.name, a.number, a.money, a.valuemoney, a.rate, a.month, a.outday, a.money_month, a.money_plus, a.transday, a.memo};
}
}

QString GetAccTypeName(int type)
{
    // A type past the end is announced and then gives an empty name; a negative one gives an empty
    // name without a message.
    if (type >= TYPE_COUNT)
        ShowMessage(QStringLiteral("iType >= TYPE_COUNT"));
    if (type < 0 || type >= TYPE_COUNT)
        return QString();
    return QString::fromUtf8(g_szAccTypeName[type]);
}

bool InsertAccType(const QString& name, int type, int order, int* key)
{
    return InsertAndReadKey(QStringLiteral("insert into t_acctype (at_name, at_type, at_order)values (?, ?, ?)"), {name, type, order}, key,
                            QStringLiteral("Error 2"));
}

// Leaves at_order alone; the position changes only through SetAccTypeOrder.
bool UpdateAccType(int key, const QString& name, int type)
{
    return ExecuteSQL(QStringLiteral("update t_acctype set at_name=?, at_type=? where at_key=?"), {name, type, key});
}

// Accounts of this kind are not touched by the statement and keep their a_kind. In the joined
// queries below they then appear without a kind name.
bool DeleteAccType(int key)
{
    return ExecuteSQL(QStringLiteral("delete from t_acctype where at_key=?"), {key});
}

// Takes the order from the list: row 0 gets at_order 0, row 1 gets 1, and so on. The item data
// must be the kind's key, as FillAccTypeList sets it. A failed update returns before Commit, so a
// partly renumbered order is never committed.
bool SetAccTypeOrder(const IListControl& list)
{
    CTransactionGuard unit;
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (!ExecuteSQL(QStringLiteral("update t_acctype set at_order=? where at_key=?"), {row, list.GetItemData(row)}))
            return false;
    return unit.Commit();
}

// The list and the map are emptied before the query, so after false both are empty. False stands
// for a failed query as well as for no kinds at all.
bool FillAccTypeList(IListControl& list, QMap<int, int>& typeMap)
{
    list.DeleteAllItems();
    typeMap.clear();
    QList<KindRow> kinds;
    if (!ReadKinds(kinds) || kinds.isEmpty())
        return false;
    for (const KindRow& kind : kinds) {
        const int row = list.InsertItem(list.GetItemCount(), kind.name);
        list.SetItemText(row, 1, GetAccTypeName(kind.type));
        list.SetItemData(row, kind.key);
        typeMap.insert(kind.key, kind.type);
    }
    return true;
}

bool FillAccTypeCombo(IComboControl& combo, QMap<int, QString>& nameMap, QMap<int, int>& typeMap, bool* read)
{
    combo.ResetContent();
    nameMap.clear();
    typeMap.clear();
    QList<KindRow> kinds;
    const bool ran = ReadKinds(kinds);
    // Both a failed query and an empty table return false; this flag, when given, tells them
    // apart.
    if (read)
        *read = ran;
    if (!ran || kinds.isEmpty())
        return false;
    for (const KindRow& kind : kinds) {
        combo.SetItemData(combo.AddString(kind.name), kind.key);
        nameMap.insert(kind.key, kind.name);
        typeMap.insert(kind.key, kind.type);
    }
    // A blank choice after the kinds, with key -1. It is in neither map, so code that looks up the
    // chosen key has to expect no entry for it.
    combo.SetItemData(combo.AddString(QStringLiteral(" ")), -1);
    combo.SetCurSel(0);
    return true;
}

// False means the query failed. A key without a row returns true with found set to false and
// leaves account unchanged, so a caller that needs the row must pass found.
bool GetAccount(int key, _tagAccount& account, bool* found)
{
    if (found)
        *found = false;
    CADORecordset rs;
    if (!rs.Open(QStringLiteral("select a_key, a_kind, a_name, a_number, a_money, a_valuemoney, a_rate, a_month, a_outday, "
                                "a_money_month, a_money_plus, a_transday, a_memo from t_account where a_key=?"),
                 {key}))
        return false;
    if (rs.GetRecordCount() == 0)
        return true;
    if (found)
        *found = true;
    rs.MoveFirst();
    // The column numbers follow the select list above; a change there has to be repeated here.
    account.key = rs.GetInt(0);
    account.kind = rs.GetInt(1);
    account.name = rs.GetText(2);
    account.number = rs.GetText(3);
    account.money = rs.GetDouble(4);
    account.valuemoney = rs.GetDouble(5);
    account.rate = rs.GetText(6);
    account.month = rs.GetText(7);
    account.outday = rs.GetText(8);
    account.money_month = rs.GetDouble(9);
    account.money_plus = rs.GetDouble(10);
    account.transday = rs.GetInt(11);
    account.memo = rs.GetText(12);
    return true;
}

bool InsertAccount(int* key, const _tagAccount& account)
{
    return InsertAndReadKey(QStringLiteral("insert into t_account (a_kind, a_name, a_number, a_money, a_valuemoney, a_rate, a_month, a_outday, "
                                           "a_money_month, a_money_plus, a_transday, a_memo )values ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            AccountValues(account), key, QStringLiteral("Account_Insert"));
}

bool UpdateAccount(int key, const _tagAccount& account)
{
    QVariantList values = AccountValues(account);
    // The key goes last because the where clause holds the thirteenth placeholder, after the
    // twelve columns.
    values.append(key);
    return ExecuteSQL(QStringLiteral("update t_account set a_kind=?, a_name=?, a_number=?, a_money=?, a_valuemoney=?, a_rate=?, a_month=?, "
                                     "a_outday=?, a_money_month=?, a_money_plus=?, a_transday=?, a_memo=?  where a_key=?"),
                      values);
}

// Also resets a_check in the accounts that were linked to this one, so no link is left pointing at
// a deleted key. Both statements share one transaction; if either fails, neither is committed.
bool DeleteAccount(int key)
{
    CTransactionGuard unit;
    if (!ExecuteSQL(QStringLiteral("delete from t_account where a_key=?"), {key}) || !ClearCheckLink(key))
        return false;
    return unit.Commit();
}

bool FillAccountList(IListControl& list)
{
    CADORecordset rs;
    if (!rs.Open(QStringLiteral("select t_acctype.at_name, t_account.a_name, t_account.a_money, t_account.a_valuemoney, t_account.a_rate, "
                                "t_account.a_money_plus, t_account.a_number, t_account.a_money_month, t_account.a_key "
                                "from t_account left outer join t_acctype on t_account.a_kind = t_acctype.at_key "
                                "order by t_acctype.at_order, t_account.a_key")))
        return false;
    // The list is emptied only after the query has opened, so a failed read leaves the old rows on
    // screen.
    list.DeleteAllItems();
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        const int row = list.InsertItem(list.GetItemCount(), rs.GetText(0));
        list.SetItemText(row, 1, rs.GetText(1));
        list.SetItemText(row, 2, FormatMoney(rs.GetDouble(2)));
        list.SetItemText(row, 3, FormatMoney(rs.GetDouble(3)));
        list.SetItemText(row, 4, rs.GetText(4));
        list.SetItemText(row, 5, FormatMoney(rs.GetDouble(5)));
        list.SetItemText(row, 6, rs.GetText(6));
        list.SetItemText(row, 7, FormatMoney(rs.GetDouble(7)));
        // The row keeps the account's key, so a selected row can be traced back to its account.
        list.SetItemData(row, rs.GetInt(8));
    }
    return true;
}

// Returns the linked account's key, or -1 for a negative key, an empty or -1 link, or a failed
// query. Only read, when given, separates the failure from having no link.
int GetCheckLink(int key, bool* read)
{
    if (read)
        *read = true;
    if (key < 0)
        return -1;
    QString text;
    bool found = false;
    if (!ReadValue(QStringLiteral("select a_check from t_account where a_key=?"), {key}, text, found)) {
        if (read)
            *read = false;
        return -1;
    }
    return text.isEmpty() ? -1 : text.toInt();
}

// Storing -1 removes the link, the same value ClearCheckLink writes.
bool SetCheckLink(int key, int linkedKey)
{
    return ExecuteSQL(QStringLiteral("update t_account set a_check=? where a_key=?"), {linkedKey, key});
}

// Takes the key being pointed at, not the account that holds the link: all accounts linked to key
// lose their link, while key's own a_check stays.
bool ClearCheckLink(int key)
{
    return ExecuteSQL(QStringLiteral("update t_account set a_check=-1 where a_check=?"), {key});
}

bool ReadAccountChoices(QList<AccountChoice>& accounts)
{
    accounts.clear();
    CADORecordset rs;
    // Kinds of type 0 are left out. The test for null is needed because in SQL null <> 0 is not
    // true, and accounts whose kind is missing would otherwise vanish from the choices.
    if (!OpenQuery(rs, QStringLiteral("select  t_account.a_key, t_account.a_name, t_account.a_money, t_acctype.at_name, t_acctype.at_type "
                                      "from t_account left outer join t_acctype on t_account.a_kind = t_acctype.at_key "
                                      "where t_acctype.at_type is null or t_acctype.at_type <> 0 order by t_acctype.at_order, t_account.a_key")))
        return false;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
        accounts.append({rs.GetInt(0), rs.GetText(1), rs.GetMoney(2), rs.GetText(3), rs.GetInt(4)});
    return true;
}

// Fills up to three controls with the same entries; null ones are skipped, as is a null types.
// Everything is emptied before the query, so a return of -1 leaves the controls and types empty.
int FillAccountControls(bool bankOnly, IComboControl* first, IComboControl* second, QList<int>* types, IComboControl* listBox)
{
    IComboControl* const controls[] = {first, second, listBox};
    for (IComboControl* control : controls)
        if (control)
            control->ResetContent();
    if (types)
        types->clear();
    QList<AccountChoice> accounts;
    if (!ReadAccountChoices(accounts))
        return -1;
    for (const AccountChoice& account : accounts) {
        if (bankOnly && account.type != AccType::BankAccount)
            continue;
        // One arg() call with three texts replaces all places in a single pass, so a name that
        // itself contains "%2" is not expanded.
        const QString text = QStringLiteral("%1 > %2 (%3원)").arg(account.kindName, account.name, FormatMoney(account.money));
        for (IComboControl* control : controls)
            if (control)
                control->SetItemData(control->AddString(text), account.key);
        // Appended once for each entry added to the controls, in the same order and after the same
        // filter, so the two run in parallel.
        if (types)
            types->append(account.type);
    }
    return static_cast<int>(accounts.size());
}

int FillAccountCombos(IComboControl* fromCombo, IComboControl* toCombo, QList<int>* types, IComboControl* listBox)
{
    return FillAccountControls(false, fromCombo, toCombo, types, listBox);
}

int FillBankAccountCombo(IComboControl* combo)
{
    return FillAccountControls(true, combo, nullptr, nullptr, nullptr);
}

// The sum is formed inside the update statement, so the old balance does not have to be read
// first.
bool AddAccountMoney(int key, const Money& amount)
{
    return ExecuteSQL(QStringLiteral("update  t_account set a_money= pw_add(a_money, %1) where a_key=%2").arg(AmountLiteral(amount)).arg(key));
}

bool AddAccountMoneyAndValue(int key, const Money& amount)
{
    return AddAccountMoneyAndValue(key, amount, amount);
}

bool AddAccountMoneyAndValue(int key, const Money& money, const Money& value)
{
    // Both columns change in one statement, so the balance and the valuation cannot be left with
    // only one of the two additions.
    return ExecuteSQL(QStringLiteral("update  t_account set a_money= pw_add(a_money, %1), a_valuemoney= pw_add(a_valuemoney, %2) where a_key=%3")
                          .arg(AmountLiteral(money), AmountLiteral(value))
                          .arg(key));
}

// Finds the account a booking should change, with its valuation. A negative key or one without a
// row returns true with target at its defaults; false is kept for a failed query.
bool GetBalanceTarget(int key, bool followCheckLink, BalanceTarget& target, bool whateverKind)
{
    target = BalanceTarget();
    if (key < 0)
        return true;
    CADORecordset rs;
    if (!OpenQuery(rs, QStringLiteral("select t_account.a_valuemoney, t_acctype.at_type, bank.a_key, bank.a_valuemoney from t_account "
                                      "left outer join t_acctype on t_account.a_kind = t_acctype.at_key "
                                      "left outer join t_account as bank on bank.a_key = t_account.a_check where t_account.a_key=?"),
                   {key}))
        return false;
    if (rs.GetRecordCount() == 0)
        return true;
    rs.MoveFirst();
    // A link left behind when the card was retyped no longer redirects anything.
    const bool checkCard = !rs.GetText(1).isEmpty() && rs.GetInt(1) == AccType::CheckCard;
    // The link counts only if the caller asks for it, the account is a check card or whateverKind
    // lifts that condition, and the linked account still exists. With a link of -1 or to a deleted
    // account the join finds no bank row, and column 2 is empty.
    const bool linked = followCheckLink && (checkCard || whateverKind) && !rs.GetText(2).isEmpty();
    target.account = linked ? rs.GetInt(2) : key;
    // The valuation must come from the same account as the key. If card 7 is linked to account 3,
    // target is account 3 with column 3; without the link it is account 7 with column 0.
    target.valuation = rs.GetDouble(linked ? 3 : 0);
    // This stays the type of the account asked about, even when the target is the linked one.
    target.kindType = rs.GetInt(1);
    return true;
}

// A failed read shows a message and returns false, so callers cannot tell it from a valuation of
// zero by the result.
bool HasValuation(int key)
{
    QString text;
    if (!SelectValue(QStringLiteral("select a_valuemoney from t_account where a_key=?"), {key}, text)) {
        ShowMessage(QStringLiteral("Account_Insert"));
        return false;
    }
    return ParseLeadingDouble(text) != 0.0;
}

bool IsCreditCardAccount(int key)
{
    // A negative key stands for no account and is answered without a query or a message.
    if (key < 0)
        return false;
    QStringList row;
    if (!SelectRow(QStringLiteral("select t_acctype.at_type, t_account.a_key from t_account left outer join t_acctype "
                                  "on t_account.a_kind = t_acctype.at_key where t_account.a_key=?"),
                   {key}, row, 2)) {
        ShowMessage(BookFailureText(QStringLiteral("Error 3")));
        return false;
    }
    // An account whose kind is missing has an empty type, which toInt() would turn into 0. The
    // test for empty keeps that from being compared as if it were a real type.
    return !row.value(0).isEmpty() && row.value(0).toInt() == AccType::CreditCard;
}
