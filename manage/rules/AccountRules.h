#pragma once
#include <QMap>
#include <QString>

// The decisions of the account pages, apart from their windows.

// The name the kind editor proposes when the user picks a type: the type's own name for credit
// cards, check cards and bank accounts; for the others the name as it stands.
QString ProposedKindName(int type, const QString& currentName);

// Whether modifying an account asks first about its balance: only when the stored account could
// be read and its balance differs from the one in the form (to the book's four decimals).
bool AsksBalanceChange(bool storedRead, double storedBalance, double formBalance);

// The row to select once row `deleted` is gone and `rowsLeft` rows remain: the row that took its
// place, or the new last row when the last one went; -1 when no row is left.
int RowAfterDelete(int deleted, int rowsLeft);

// Whether an account of the kind may be linked to a bank account: its kind exists and is a check
// card.
bool AllowsCheckLink(const QMap<int, int>& kindTypes, int kind);
