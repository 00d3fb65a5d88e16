#pragma once
#include "store/ListControl.h"

// Rows that the report pages add to or remove from any list after it was filled.
// The totals row has the item data -1 and the column-0 text "합계".
constexpr qint64 kSumRowData = -1;

// Replaces the totals row: the sums of every column from firstColumn on, in a new last row, each
// the exact sum of the amounts its cells stand for (GetItemAmount). A column summing to 0 stays
// empty.
void AppendSumRow(IListControl& list, int firstColumn);
// Deletes the last row with the item data -1, wherever sorting has moved it.
void RemoveSumRow(IListControl& list);
// Rows whose columns from firstColumn on are all empty (the totals row never counts): with
// testOnly true, whether there is one (nothing deleted); else deletes them, rebuilds a totals
// row that existed and returns true.
bool DeleteEmptyRows(IListControl& list, int firstColumn, bool testOnly);
// Deletes the selected rows except the totals row, which is rebuilt when it existed.
void DeleteSelectedRows(IListControl& list, int firstColumn);
// True when two or more rows are selected.
bool HasSelection(const IListControl& list);
