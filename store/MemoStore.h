#pragma once
#include <QString>

class IListControl;

// One memo per calendar day (table t_memo): a title and a free text. Titles and texts are bound
// as values, so they are stored and read back exactly as given.

// Updates the date's memo when it has one, else inserts it; false when nothing was written.
bool SaveMemo(int year, int month, int day, const QString& title, const QString& text);
// The key of the date's memo with its title and text, or -1 (outputs untouched) when it has none.
int GetMemoByDate(int year, int month, int day, QString& title, QString& text);
// Lists the memos of the period (both ends included) in date order: the date "%d-%02d-%02d", the
// title, item data the key. With a search text every date is searched instead, and only memos
// whose title or text contains it (case-sensitive) are listed. False when the query fails.
bool FillMemoList(int y1, int m1, int d1, int y2, int m2, int d2, IListControl* list, const QString& search);
// The key with the memo's title and text, or -1 (outputs untouched) when there is no such memo.
int GetMemo(int key, QString& title, QString& text);
bool DeleteMemo(int key);
// False when the statement fails or no memo has the key.
bool UpdateMemo(int key, const QString& title, const QString& text);
