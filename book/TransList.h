#pragma once
#include "platform/Money.h"
#include "store/ListControl.h"
#include "store/tagTransfer.h"

#include <QDate>
#include <QList>
#include <QString>

// The rules of the transaction list page and of the category detail list, apart from their
// windows: the view and attribute choices, which fill a choice asks for, the print title, the
// totals list and the total rows appended to the list, where a new row goes, and re-entry.

// Item data of the total rows and blank rows that the page appends to the transaction list.
constexpr qint64 kTotalRowData = -1;

// One entry of the view list or of the attribute list; the code is the entry's item data.
struct TransListChoice {
    int code;
    QString text;
};
// The nine columns of the transaction lists (type, date, major, minor, amount, attribute, paying
// and receiving account, memo) with their widths in pixels; the amount is right-aligned.
constexpr int kTransListColumns = 9;
void InsertTransListColumns(IListControl& list, const int (&widths)[kTransListColumns]);

// The views in the order the page lists them; the code is a filter code of FillTransList, or
// 9, 10 and 14, which need the account, category or attribute chosen in the secondary list.
const QList<TransListChoice>& TransListViews();
// The attribute view's choices; the code is the filter code.
const QList<TransListChoice>& TransListAttributes();

// What the page's lists have selected: -1 and an empty text where nothing is selected.
struct TransListSelection {
    int view = -1;
    QString viewText;
    int account = -1;
    QString accountText;
    int major = -1;
    QString majorText;
    int minor = -1;
    QString minorText;
    int attribute = -1;
    QString attributeText;
};
// The filter code and key the selection lists; false when its view still needs a choice.
bool TransListFilter(const TransListSelection& selection, int* code, int* key);
// The print title: the view's text, the period (y/m/d ~ y/m/d) and the chosen account, category
// or attribute; empty without a period (null) or without a view.
QString MakePrintTitle(const int* period, const TransListSelection& selection);

// The totals list: five rows of two labels and two amounts.
constexpr int kTotalsRows = 5;
// Adds the five rows with their labels; the four columns must exist.
void FillTotalsLabels(IListControl& totals);
// Writes the eight sums of FillTransList (TransTotal slots) and the two differences.
void WriteTotals(IListControl& totals, const Money* sums);
// Empties the ten amounts; the labels stay.
void BlankTotals(IListControl& totals);
// Appends the 13 total rows: the totals list's labels in the major column and its amounts in the
// amount column, in three groups, each after a blank row, and the two differences.
void AppendTotalRows(IListControl& list, const IListControl& totals);
// Once after each fill that appended total rows (totalsCleared false): blanks the totals list and
// deletes the total rows, from the last row to the first. Nothing when totalsCleared is true.
void RemoveTotalRows(IListControl& list, IListControl& totals, bool& totalsCleared);

// Fills the list for the period (y1, m1, d1, y2, m2, d2) and the filter, writes the totals of
// what it lists into the totals list and, with appendRows, appends the total rows. False when
// the query failed (its message was shown; the totals list keeps what it had).
bool FillTransListWithTotals(const int* period, int code, const QString& memo, int key, IListControl& list,
                             IListControl& totals, bool appendRows);

// Whether the list's date cell comes after the date text, as dates; an empty cell counts as later.
bool IsLaterDateText(const QString& cell, const QString& date);
// The row before which a transaction of the date goes: after every row of its own day and of the
// days before, before the total rows.
int FindInsertRow(const IListControl& list, int year, int month, int day);

// The transaction type of a row's type text ("수입", "지출", "이체"); -1 for any other text.
int TransTypeOfName(const QString& name);
// The question before a row's transaction is deleted: date, "major > minor", amount and paying account.
QString TransRowDeleteText(const IListControl& list, int row);

// The stored transaction read for re-entry; false when the key names no stored transaction.
bool ReadStoredTransfer(int key, _tagTransfer& transfer);
// The context menu's entry that enters the transaction again today.
QString ReenterMenuText(const _tagTransfer& transfer, const QString& major, const QString& minor);
// Books the copy of the transaction on the date (BookCopy); true when a row was stored (its key
// set), also when the store could not move a balance for it; a copy the book refused is told.
bool ReenterTransfer(const _tagTransfer& read, const QDate& date, _tagTransfer& stored);
