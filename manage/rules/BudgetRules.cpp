/*
 * Works out where the budget grid's cell editor may open and move, and which month, headings and
 * title the page shows. The grid is seen only through a GridShape or the list interface, so
 * nothing here needs a window. Failing input is answered with false or a fallback cell.
 */
#include "manage/rules/BudgetRules.h"

#include "store/BudgetStore.h"
#include "store/DataHelpers.h"

#include <QDate>
#include <algorithm>

bool GridShape::CanEdit(const GridCell& cell) const
{
    // Only the row is checked against the grid's size; the column rests on the isColumnEditable
    // callback, and without that callback no cell is editable.
    return cell.row >= 0 && cell.row < rows && IsEditable(cell.column) && !IsLocked(cell.row);
}

int GridShape::FirstEditableColumn() const
{
    for (int column = 0; column < columns; ++column)
        if (IsEditable(column))
            return column;
    return 0;
}

int GridShape::LastEditableColumn() const
{
    for (int column = columns - 1; column >= 0; --column)
        if (IsEditable(column))
            return column;
    return 0;
}

GridCell NextGridCell(const GridShape& grid, const GridCell& from, bool backward)
{
    if (grid.rows <= 0 || grid.columns <= 0)
        return from;
    const int lastColumn = grid.columns - 1;
    if (!backward) {
        // Inside a row the move takes the very next column, editable or not; editable columns
        // count only when the row changes.
        if (from.column < lastColumn)
            return {from.row, from.column + 1};
        // A locked row has nothing to type into: the move goes on to the next open row.
        for (int row = from.row + 1; row < grid.rows; ++row)
            if (!grid.IsLocked(row))
                return {row, grid.FirstEditableColumn()};
        return {grid.rows - 1, lastColumn};
    }
    if (from.column > 0)
        return {from.row, from.column - 1};
    // The min brings a row beyond the grid back to its end: from row 9 of 5 rows, the search
    // starts at row 4.
    for (int row = std::min(from.row, grid.rows) - 1; row >= 0; --row)
        if (!grid.IsLocked(row))
            return {row, lastColumn};
    return {0, grid.LastEditableColumn()};
}

bool BudgetMonthOfStart(const QString& startText, int basisDay, AccountingMonth* month)
{
    int year = 0, monthOfYear = 0, day = 0;
    if (!StringToDate(startText, &year, &monthOfYear, &day))
        return false;
    const QDate start(year, monthOfYear, day);
    if (!start.isValid())
        return false;
    *month = AccountingMonthOf(start, basisDay);
    return true;
}

QStringList BudgetMonthHeadings(int year, int month)
{
    // Months are counted through as year * 12 + month - 1, so stepping back may cross a year:
    // January 2024 less one is 24287, which splits into 2023 and month 12.
    const auto heading = [year, month](int back, const char* kind) {
        // January steps back to December of the year before.
        const int index = year * 12 + month - 1 - back;
        return QStringLiteral("%1년 %2월 %3").arg(index / 12).arg(index % 12 + 1).arg(QString::fromUtf8(kind));
    };
    return {heading(3, "결산"), heading(2, "결산"), heading(1, "결산"), heading(0, "예산"), heading(0, "결산")};
}

bool ShowsBudget(const IListControl& grid)
{
    for (int row = 0; row < grid.GetItemCount(); ++row)
        if (grid.GetItemData(row) >= BudgetRow::Savings && MoneyStrToDouble(grid.GetItemText(row, BudgetColumn::Budget)) != 0)
            return true;
    return false;
}

QString BudgetPrintTitle(int year, int month)
{
    return QStringLiteral("%1년 %2월 예산/결산").arg(year).arg(month);
}
