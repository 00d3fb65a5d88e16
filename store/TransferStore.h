#pragma once
#include "store/tagTransfer.h"

#include <QString>
#include <functional>

// The one place where transactions (table t_transfer) are written, rewritten, read and deleted,
// and where the account balances follow them. Each write runs with its balance changes as one
// unit: when any statement fails nothing is kept and the result is false.
//
// Balance rules: the paying account loses the amount plus the fee, the receiving account gains
// the amount; an income or expense booked on a check card linked to a bank account moves that
// bank account instead (the row keeps the check card; transfers are never redirected). An account
// with a valuation moves it by the same amount. -1 means no account and moves nothing.

// Books the transaction: key := the new row's key; for an expense, card := whether the paying
// account is a credit card. False without a row when the insert fails, and with "Account_Insert"
// when its key cannot be read. A row stored while an account it needs is -1 (an income without a
// receiving account, say) is kept with the balances it could move, and the result is false.
bool InsertTransfer(_tagTransfer& transfer);
// The same with a further step that belongs to the booking (an instalment series), run on the
// stored row inside the same unit: when it fails nothing is kept and the result is false.
bool InsertTransfer(_tagTransfer& transfer, const std::function<bool(const _tagTransfer& stored)>& followUp);
// Rewrites the stored row of transfer.key (the type must stay the stored one) and moves the
// balances from the old values to the new. False, and nothing changed, when no row has the key.
bool UpdateTransfer(const _tagTransfer& transfer);
// Reverses the transaction's balances and deletes its row and instalment schedule.
bool DeleteTransfer(int key);
// Deletes the row and the instalment schedule made for it; no balance moves.
bool DeleteTransferRow(int key);
// Reads the row into the record, its key and card flag included. True with the record unchanged
// when there is no such row (found, when given, tells); "Select Error :" when the query cannot run.
bool GetTransfer(int key, _tagTransfer& transfer, bool* found = nullptr);

// Whether the transaction names every account its type moves (income the receiving one, expense
// the paying one, transfer both).
bool HasBalanceAccounts(const _tagTransfer& transfer);

namespace TransferStoreHooks {
// Called after a transaction with a minor category was written, while the auto-completion option
// is on: the memo's comma-separated words become keywords of the category (the program sets it
// to the completion index).
extern std::function<void(int type, int minorKey, const QString& memo)> feedItemIndex;
}
