#pragma once
#include "store/CategoryStore.h"
#include "store/tagTransfer.h"

#include <QDate>
#include <QString>

class IComboControl;
class IListControl;

// The rules of the transaction entry form, apart from its window: the attribute choices, the
// list row of one transaction, how a chosen category is read, the instalment arithmetic and the
// save itself.

// Adds the attribute choices of the transaction type with their codes as item data.
void FillAttributeCombo(IComboControl& combo, int type);

// Writes one transaction as a list row (type, date, major, minor, amount, attribute, paying and
// receiving account, memo), inserting the row or rewriting it, then selects it. Returns true.
bool FillTransRow(bool insert, int row, const _tagTransfer& transfer, const QString& highName, const QString& lowName,
                  IListControl& list);

// How much of a chosen category could be read.
enum class CategoryRead {
    Missing,        // no such minor category: nothing to take over
    WithoutAccount, // the category and its names, but its last account can no longer be picked
    Complete,
    Unread,         // a read could not run: nothing is known of the category, and the cause was told
};
// GetItemInfo that tells a lost account from a lost category; without an account lastAccount is 0.
// A read that fails shows its cause (ItemReadFailureText) and leaves info empty.
CategoryRead ReadCategory(int lowKey, ItemInfo& info);
// Whether the read found the category and its names.
inline bool HasCategory(CategoryRead read)
{
    return read == CategoryRead::Complete || read == CategoryRead::WithoutAccount;
}

// The most instalment months a card purchase may be split into.
constexpr int kMaxInstalmentMonths = 35;

// A card purchase split into monthly instalments: what the user is asked and what is stored.
struct InstalmentPlan {
    double total = 0;
    int months = 0;
    QString rate;
    double monthly = 0;   // total / months, whole won, halves away from zero
    double first = 0;     // the first payment: the monthly amount with one month's interest
    QString baseMemo;     // the memo, or the category's name when the memo is empty
    QString text;         // "(1/6개월 600,000 12%)"
};
InstalmentPlan MakeInstalmentPlan(double total, int months, const QString& rate, const QString& baseMemo);
// The question that shows the first payment before an instalment purchase is stored.
QString InstalmentQuestion(const InstalmentPlan& plan);

// What a window says when the transaction it was asked to show is no longer stored.
QString MissingTransferText();
// The caption of the day panes' right-click entry that copies a stored transaction to today.
QString CopyToTodayCaption(const _tagTransfer& stored, const QString& highName, const QString& lowName);
// A stored transaction as a new one on the date, every other field as stored; an instalment
// payment (a purchase in months, or a payment of its series) becomes a plain expense of the same
// amount, card and category: no months, no rate and the memo without its instalment text, since
// no series stands behind the copy.
_tagTransfer CopyTransferTo(const _tagTransfer& stored, const QDate& date);
// Books the copy of a stored transaction on the date (CopyTransferTo), the copy into transfer. True
// when a row was stored (its key set), also when the store could not move a balance for it; false,
// with a message naming the cause, when nothing was stored.
bool BookCopy(_tagTransfer& transfer, const QDate& date);
// The same on today's date.
bool BookCopyToday(_tagTransfer& transfer);

// Deletes a stored transaction for a window's delete command. False, with a message naming the
// cause (a full disk, a damaged book ...), when the book keeps it; a transaction deleted
// elsewhere meanwhile is said so and counts as deleted, since the book no longer holds it.
bool DeleteStoredTransfer(int key);

// Whether the record names every account its type books, and not one account on both sides of a
// transfer; a message says which is wrong.
bool CheckEntryAccounts(const _tagTransfer& transfer);

// What the save of the form asks of its window afterwards.
enum class SaveResult {
    Saved,
    Refused,       // a message was shown; the form stays as it is
    RefusedAmount, // refused for the amount: the amount edit gets the focus
};
// Saves the form's record: a new transaction (editKey <= 0) or a change of the stored one. Checks
// the amount and the accounts, asks about instalments, books it (a purchase in instalments with
// its series as one unit) and counts the category's use. On success the record holds the stored
// values with its key.
SaveResult SaveTransferForm(_tagTransfer& transfer, int editKey);
