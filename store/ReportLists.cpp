/*
 * Gives the report builders their month bounds and their list writing. Both SetListCell forms go
 * through MakeRow, so cells can be written in whatever row order a report needs. SetRatioColumn
 * reads back the amounts written that way, so it has to run after them and after the totals row.
 */
#include "store/ReportLists.h"

#include "platform/Numbers.h"
#include "store/AccountingPeriod.h"
#include "store/DataHelpers.h"
#include "store/ListControl.h"

namespace {
QString SqlDate(const QDate& date)
{
    return DateToSql(date.year(), date.month(), date.day());
}
}

void MonthRangeSql(int year, int month, int day, QString& start, QString& end)
{
    // The same bounds as the budget, also for a basis day that a month lacks.
    const AccountingMonth period = GetAccountingMonth(year, month, day);
    start = SqlDate(period.start);
    // The period's end is its last day, so one day is added for the exclusive bound: 24 March
    // becomes 25 March.
    end = SqlDate(period.end.addDays(1));
}

namespace {
// The row, after as many empty rows as it takes; false without a list or row.
bool MakeRow(int row, IListControl* list)
{
    if (!list || row < 0)
        return false;
    // Writing to row 3 of a list with one row appends rows 1, 2 and 3.
    while (list->GetItemCount() <= row)
        list->InsertItem(list->GetItemCount(), QString());
    return true;
}
}

void SetListCell(int row, int column, const QString& text, IListControl* list)
{
    if (MakeRow(row, list))
        list->SetItemText(row, column, text);
}

void SetListCell(int row, int column, const Money& amount, IListControl* list)
{
    if (MakeRow(row, list))
        list->SetItemAmount(row, column, amount);
}

void SetRatioColumn(IListControl* list, int column, const Money& total)
{
    // A zero total would be the divisor of every share.
    if (!list || total.IsZero())
        return;
    const int last = list->GetItemCount() - 1;
    for (int row = 0; row < last; ++row) {
        if (list->GetItemText(row, column).isEmpty())
            continue;
        list->SetItemText(row, column + 1, FormatPercent(list->GetItemAmount(row, column), total, 1) + QLatin1Char('%'));
        ListColor color = 0;
        if (list->GetCellColor(row, column, &color))
            list->SetCellColor(row, column + 1, color);
    }
}

void ResetReportList(IListControl& list)
{
    list.ClearColorsAndItems();
    // Stops when a column cannot be deleted, which would otherwise loop forever.
    while (list.GetColumnCount() > 0 && list.DeleteColumn(0)) {
    }
}
