#pragma once
#include <QString>

class IListControl;

// One memo per calendar day (table t_memo): a title and a free text. Titles and texts are bound
// as values, so they are stored and read back exactly as given.

// Updates the date's memo when it has one, else inserts it; false when nothing was written (also
// when the date's memo could not be looked for).
bool SaveMemo(int year, int month, int day, const QString& title, const QString& text);
// The key of the date's memo with its title and text, or -1 (outputs untouched) when it has none.
// read, when given, is false (and the result -1) when the memo could not be read, without a
// message: a memo that could not be read is never taken for a day without one.
int GetMemoByDate(int year, int month, int day, QString& title, QString& text, bool* read = nullptr);
// Lists the memos of the period (both ends included) in date order: the date "%d-%02d-%02d", the
// title, item data the key. With a search text every date is searched instead, and only memos
// whose title or text contains it (case-sensitive) are listed. False without a message when the
// query fails, the list keeping what it showed.
bool FillMemoList(int y1, int m1, int d1, int y2, int m2, int d2, IListControl* list, const QString& search);
// The key with the memo's title and text, or -1 (outputs untouched) when there is no such memo;
// read as for GetMemoByDate.
int GetMemo(int key, QString& title, QString& text, bool* read = nullptr);
bool DeleteMemo(int key);
// What a memo that could not be read is told as: the book file's trouble when that is the cause.
QString MemoReadFailureText();
// False when the statement fails or no memo has the key.
bool UpdateMemo(int key, const QString& title, const QString& text);
