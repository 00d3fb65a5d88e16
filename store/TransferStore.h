#pragma once
#include "platform/Money.h"
#include "store/tagTransfer.h"

#include <QList>
#include <QString>
#include <functional>

struct BalanceTarget;

// The one place where transactions (table t_transfer) are written, rewritten, read and deleted,
// and where the account balances follow them. Each write runs with its balance changes as one
// unit: when any statement fails nothing is kept and the result is false.
//
// Balance rules: the paying account loses the amount plus the fee, the receiving account gains
// the amount (each rounded to four decimals first, as the row keeps them); an income or expense
// booked on a check card linked to a bank account moves that bank account instead while the
// card's kind is a check card (the row keeps the check card; transfers are never redirected). An
// account with a valuation moves it by the same amount. -1 means no account and moves nothing.
// Each row keeps what its booking moved (the account of each side and whether its valuation
// moved), and an edit or a delete takes back exactly that; an account deleted since is skipped.
//
// News: a stored booking or edit feeds its memo to the completion index, and every kept write
// sends the data-changed message to the frame, once per unit. Both wait until the outermost unit
// the write runs in (a caller's CTransactionGuard) is kept; a write that fails or is undone tells
// nothing.

// The refusal of a booking onto an account that does not exist.
QString MissingAccountMessage();

// Books the transaction: key := the new row's key; for an expense, card := whether the paying
// account is a credit card. False without a row when the insert fails, and with "Account_Insert"
// when its key cannot be read. A row stored while an account it needs is -1 (an income without a
// receiving account, say) is kept with the balances it could move, and the result is false. An
// account key that names no account is refused with MissingAccountMessage and nothing stored.
bool InsertTransfer(_tagTransfer& transfer);
// The same with a further step that belongs to the booking (an instalment series), run on the
// stored row inside the same unit: when it fails nothing is kept and the result is false. With
// refusal given, the missing-account refusal goes there instead of a message box.
bool InsertTransfer(_tagTransfer& transfer, const std::function<bool(const _tagTransfer& stored)>& followUp,
                    QString* refusal = nullptr);
// Books the transactions in their order as one unit: either every one is stored with its
// balances, or none is. On a failure failedIndex gets the position of the one that failed (-1
// when the unit itself could not begin or be kept) and cause what is known of why: the
// missing-account refusal or the book file's trouble, else empty. The completion index and the
// frame hear of the stored transactions once, after the unit is kept. The records' keys hold only
// after a success.
bool InsertTransfers(QList<_tagTransfer>& transfers, int* failedIndex, QString* cause);
// Rewrites the stored row of transfer.key (the type must stay the stored one) and moves the
// balances from the old values to the new. False, and nothing changed, when no row has the key or
// the new values name an account that does not exist (refused as InsertTransfer does, the
// refusal going to refusal when given).
bool UpdateTransfer(const _tagTransfer& transfer, QString* refusal = nullptr);
// Reverses the transaction's balances and deletes its row and instalment schedule.
bool DeleteTransfer(int key);
// Deletes the row and the instalment schedule made for it; no balance moves.
bool DeleteTransferRow(int key);
// Reads the row into the record, its key and card flag included. True with the record unchanged
// when there is no such row (found, when given, tells); "Select Error :" when the query cannot run.
bool GetTransfer(int key, _tagTransfer& transfer, bool* found = nullptr);

// Where a booking of the type moves the balance of the account chosen for it (its paying or its
// receiving side): an income or expense on a check card linked to a bank account moves that bank
// account while the card's kind is a check card; a transfer moves the chosen account itself.
// Target also gets that account's valuation. True with target.account -1 when the chosen account
// does not exist; false when it cannot be read. earlier: as a row booked before rows kept their
// effect is taken back, the link followed whatever the card's kind has become (such a row was
// booked when the link alone decided).
bool BookedAccount(int type, int chosen, BalanceTarget& target, bool earlier = false);
// What a booking of the transaction takes from its paying account: the amount plus the fee, each
// as the row keeps it.
Money PaidAmount(const _tagTransfer& transfer);

// Whether the transaction names every account its type moves (income the receiving one, expense
// the paying one, transfer both).
bool HasBalanceAccounts(const _tagTransfer& transfer);

namespace TransferStoreHooks {
// Called once a transaction with a minor category was written and the outermost unit kept, while
// the auto-completion option is on: the memo's comma-separated words become keywords of the
// category (the program sets it to the completion index).
extern std::function<void(int type, int minorKey, const QString& memo)> feedItemIndex;
}
