#pragma once
#include <QString>

class IComboControl;

// The security-card vault's entries (table t_secu). The vault hands over the check value and the
// encrypted texts as ready hexadecimal strings; every text is bound as a value, so no stored
// value ever appears in a statement or in its error message.

// Stores a new entry with only its title and check value and reads its key. When the key cannot
// be read, "Error 5" is shown and the entry is not kept.
bool InsertSecu(const QString& title, const QString& check, int& key);
bool DeleteSecu(int key);
// Rewrites the entry, its check value included; false when it fails or no entry has the key.
bool UpdateSecu(int key, const QString& check, const QString& memo, const QString& data, const QString& numbers,
                const QString& title);
// Reads the entry with this key and this check value (outputs filled). True with the outputs
// untouched when no entry has both (found, when given, tells); false without a message when the
// entry cannot be read, which is never taken for a wrong check value.
bool GetSecu(int key, const QString& check, QString& memo, QString& data, QString& numbers, bool* found = nullptr);
// Fills the combo with the titles in key order, item data the key; false without a message, the
// combo untouched, when the query fails.
bool FillSecuList(IComboControl* combo);
