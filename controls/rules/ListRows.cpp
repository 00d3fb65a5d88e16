/*
 * Keeps a list's totals row in step with its other rows. The row is recognised by its item data
 * alone, not by position or text. Both delete functions pass over it while they remove rows, then
 * let AppendSumRow build it anew from what is left.
 */
#include "controls/rules/ListRows.h"

namespace {
bool HasSumRow(const IListControl& list)
{
    for (int row = list.GetItemCount() - 1; row >= 0; --row)
        if (list.GetItemData(row) == kSumRowData)
            return true;
    return false;
}
}

void AppendSumRow(IListControl& list, int firstColumn)
{
    // The old totals go first, or they would be added into the new sums and counted in rows.
    RemoveSumRow(list);
    const int rows = list.GetItemCount();
    const int columns = list.GetColumnCount();
    int sumRow = -1;
    for (int column = qMax(firstColumn, 0); column < columns; ++column) {
        // The amounts the cells stand for, exactly: not the texts the two-decimal option rounded.
        Money sum;
        for (int row = 0; row < rows; ++row) {
            if (!list.GetItemText(row, column).isEmpty())
                sum += list.GetItemAmount(row, column);
        }
        // The row is made in the loop's first pass, so a list without any column from firstColumn
        // on gets none.
        if (sumRow < 0) {
            sumRow = list.InsertItem(rows, QStringLiteral("합계"));
            list.SetItemData(sumRow, kSumRowData);
        }
        if (!sum.IsZero())
            list.SetItemAmount(sumRow, column, sum);
    }
}

void RemoveSumRow(IListControl& list)
{
    for (int row = list.GetItemCount() - 1; row >= 0; --row) {
        if (list.GetItemData(row) == kSumRowData) {
            list.DeleteItem(row);
            return;
        }
    }
}

bool DeleteEmptyRows(IListControl& list, int firstColumn, bool testOnly)
{
    bool hadSumRow = false;
    const int columns = list.GetColumnCount();
    // From the bottom up, a deletion leaves the numbers of the rows still to visit unchanged.
    for (int row = list.GetItemCount() - 1; row >= 0; --row) {
        if (list.GetItemData(row) == kSumRowData) {
            hadSumRow = true;
            continue;
        }
        bool empty = true;
        // When no column lies at or after firstColumn the loop never runs and the row counts as
        // empty.
        for (int column = qMax(firstColumn, 0); column < columns && empty; ++column)
            empty = list.GetItemText(row, column).isEmpty();
        if (!empty)
            continue;
        if (testOnly)
            return true;
        list.DeleteItem(row);
    }
    if (testOnly)
        return false;
    if (hadSumRow)
        AppendSumRow(list, firstColumn);
    return true;
}

void DeleteSelectedRows(IListControl& list, int firstColumn)
{
    const bool hadSumRow = HasSumRow(list);
    for (int row = list.GetItemCount() - 1; row >= 0; --row)
        if (list.IsItemSelected(row) && list.GetItemData(row) != kSumRowData)
            list.DeleteItem(row);
    if (hadSumRow)
        AppendSumRow(list, firstColumn);
}

bool HasSelection(const IListControl& list)
{
    return list.GetSelectedCount() >= 2;
}
