#pragma once
#include "store/AccountingPeriod.h"
#include "store/ListControl.h"

#include <QString>
#include <QStringList>
#include <functional>

// The rules of the budget page and its grid, apart from any window.

// A cell of a grid (0-based).
struct GridCell {
    int row = 0;
    int column = 0;
    bool operator==(const GridCell&) const = default;
};

// What the cell editor's keys see of a grid: its size, the columns that take input and the rows
// that are locked against it.
struct GridShape {
    int rows = 0;
    int columns = 0;
    std::function<bool(int column)> isColumnEditable;
    std::function<bool(int row)> isRowLocked;

    bool IsEditable(int column) const { return isColumnEditable && isColumnEditable(column); }
    bool IsLocked(int row) const { return isRowLocked && isRowLocked(row); }
    // Whether the editor may open on the cell.
    bool CanEdit(const GridCell& cell) const;
    // The first and the last editable column; 0 when none is.
    int FirstEditableColumn() const;
    int LastEditableColumn() const;
};

// The cell that Tab or Enter (backward: with Shift) moves to. Forward: the next column; past the
// last one the first editable column of the next row that is not locked; past the last such row
// the last column of the last row, where it stays. Backward: the previous column; before column 0
// the last column of the previous row that is not locked; before the first such row the last
// editable column of row 0.
GridCell NextGridCell(const GridShape& grid, const GridCell& from, bool backward);

// The accounting month the budget page shows for its period: the one its start date belongs to.
// False when the start text names no date.
bool BudgetMonthOfStart(const QString& startText, int basisDay, AccountingMonth* month);
// The headings of the grid's columns 1 to 5 for the shown month: the actual sums of the third,
// second and first month before, then the month's budget and actual sum.
QStringList BudgetMonthHeadings(int year, int month);
// Whether a saved row of the budget grid (a category, the income or the savings line) shows a
// budget other than 0.
bool ShowsBudget(const IListControl& grid);
// The title of the printed grid.
QString BudgetPrintTitle(int year, int month);
