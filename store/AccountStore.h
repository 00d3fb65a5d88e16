#pragma once
#include "platform/Money.h"
#include "store/ListControl.h"
#include "store/tagAccount.h"

#include <QList>
#include <QMap>
#include <QString>

// Account kinds (t_acctype) with their fixed account types, accounts (t_account) with balances
// and valuations, check-card links, the account pickers and the balance moves of transactions.

// The five account types an account kind carries.
namespace AccType {
constexpr int NoIncomeExpense = 0; // kept and totalled, never offered for transactions
constexpr int General = 1;
constexpr int CreditCard = 2;      // card expenses, instalments
constexpr int CheckCard = 3;       // may draw on a linked bank account
constexpr int BankAccount = 4;     // the only link targets
}
constexpr int TYPE_COUNT = 5;
extern const char* const g_szAccTypeName[TYPE_COUNT];

// The type's name; a code of 5 or more shows "iType >= TYPE_COUNT"; every code outside 0 to 4 gives "".
QString GetAccTypeName(int type);

// Account kinds.
// "Error 2" when the new key cannot be read.
bool InsertAccType(const QString& name, int type, int order, int* key);
bool UpdateAccType(int key, const QString& name, int type);
// The accounts of the kind keep it as their kind (then shown without a kind name).
bool DeleteAccType(int key);
// Stores each row's position as its kind's order; false (and no change kept) when one fails.
bool SetAccTypeOrder(const IListControl& list);
// Rows of kind name and type name in the kinds' order, item data the key; typeMap gets key to type.
bool FillAccTypeList(IListControl& list, QMap<int, int>& typeMap);
// One entry per kind (item data the key), then " " with -1, the first selected; the maps filled.
// False, everything left empty, when there is no kind or the kinds cannot be read ("Select
// Error :"); read, when given, is false only for the second.
bool FillAccTypeCombo(IComboControl& combo, QMap<int, QString>& nameMap, QMap<int, int>& typeMap, bool* read = nullptr);

// Accounts.
// Reads every field of the account. True with the record untouched when there is no such account
// (found, when given, tells); false without a message when it cannot be read, for the caller to
// name the cause: an account that could not be read is never taken for one that is gone.
bool GetAccount(int key, _tagAccount& account, bool* found = nullptr);
// "Account_Insert" when the new key cannot be read.
bool InsertAccount(int* key, const _tagAccount& account);
// Every field but the key and the check link.
bool UpdateAccount(int key, const _tagAccount& account);
// Deletes the account and unlinks the check cards that drew on it, as one change; its
// transactions stay.
bool DeleteAccount(int key);
// Rows in the kinds' order: kind, name, balance, valuation, rate, profit, number, monthly payment;
// item data the key. Accounts whose kind was deleted are listed with an empty kind. False without
// a message, the list untouched, when the query cannot run; a book without accounts empties it.
bool FillAccountList(IListControl& list);

// Check-card links: the bank account a check card draws on, -1 for none. read, when given, is false
// (and the result -1) when the link could not be read, which is never "no link".
int GetCheckLink(int key, bool* read = nullptr);
bool SetCheckLink(int key, int linkedKey);
// Every link to the account becomes -1.
bool ClearCheckLink(int key);

// One account that transactions may use, as the pickers read it.
struct AccountChoice {
    int key = -1;
    QString name;
    Money money;
    QString kindName; // empty once the account's kind was deleted
    int type = 0;     // the kind's account type; 0 once the kind was deleted
};
// Every account that transactions may use (kind of a type other than 0, or no kind any more), in
// the kinds' order, then by key. False when the query fails ("Select Error :").
bool ReadAccountChoices(QList<AccountChoice>& accounts);

// Account pickers. Entries "kind > name (balance원)", item data the key, for every account that
// transactions may use (kind of a type other than 0, or no kind any more); the type of each entry
// goes to types at the same index. Absent controls are skipped; nothing is selected. The result
// is the number of accounts found (0: none usable); -1 when the query failed ("Select Error :"),
// which is never "no account".
int FillAccountControls(bool bankOnly, IComboControl* first, IComboControl* second, QList<int>* types, IComboControl* listBox);
int FillAccountCombos(IComboControl* fromCombo, IComboControl* toCombo, QList<int>* types, IComboControl* listBox);
// Bank accounts only; still returns the number of usable accounts of every type.
int FillBankAccountCombo(IComboControl* combo);

// Balance moves of the transaction store, exact: a move that would leave a balance (or valuation)
// of more than the 15 digits the book keeps exactly is refused (kBalanceLimitCode, told by
// BookFailureText) and changes nothing.
bool AddAccountMoney(int key, const Money& amount);
bool AddAccountMoneyAndValue(int key, const Money& amount);
// The balance and the valuation each by its own amount, in one statement.
bool AddAccountMoneyAndValue(int key, const Money& money, const Money& value);
// Where a booking on the account lands: with followCheckLink, a check card's linked bank account
// (while the card's kind is a check card, or with whateverKind whatever its kind has become, and
// the bank still exists), else the account itself; with that account's valuation. True with
// target.account -1 when the account does not exist, so an account that could not be read (false)
// is never taken for one that is gone.
struct BalanceTarget {
    int account = -1;
    double valuation = 0;
    // The account type of the chosen account's kind (not the linked bank's); 0 once the kind was
    // deleted.
    int kindType = AccType::NoIncomeExpense;
};
bool GetBalanceTarget(int key, bool followCheckLink, BalanceTarget& target, bool whateverKind = false);
// Whether the valuation is not 0; "Account_Insert" and false when the account cannot be read.
bool HasValuation(int key);
// Whether the account's kind is a credit card; "Error 3" and false when the account cannot be read.
bool IsCreditCardAccount(int key);
