#pragma once
#include <QString>

class IComboControl;

// Frequent transactions (table t_inputs): named templates of a transaction, stored as packed
// transaction texts with the transaction type beside them, listed in their own order per type.
// Packed texts are bound as values: they are stored and read back exactly as given.

// Stores a new template; a text over the packed-text limit is refused with the shorten-the-memo
// message. "Account_Insert" (and nothing stored) when the new key cannot be read.
bool InsertInput(int type, const QString& packedText, int* key);
bool DeleteInput(int key);
// False when no template has the key.
bool GetInput(int key, QString& packedText);
// Refuses a text over the limit as InsertInput does; false when no template has the key.
bool UpdateInput(int key, const QString& packedText);
// Numbers the templates of the type in the order of the list, refills it and selects the row.
// A failure keeps the old order and says so (naming the book file's trouble when that is why);
// the list then shows the order the book holds, the entry of that row still selected.
bool SetInputOrder(int type, IComboControl& list, int selectRow);
// Lists the templates of the type in their order as "01 title", item data the key.
bool FillInputList(int type, IComboControl& list);
// What the windows say of a template whose packed text cannot be read.
QString DamagedInputMessage(const QString& title);
