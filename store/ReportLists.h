#pragma once
#include "platform/Money.h"
#include "store/ListColorMap.h"

#include <QString>

class IListControl;

// What the report builders share: month ranges, cells written into rows that may not exist yet,
// and share-of-total columns.

// Subtotal and total cells of the reports.
constexpr ListColor kReportGrey = ListRgb(192, 192, 192);

// The accounting month of calendar month (year, month) under basis day `day`, as the SQL date
// literals of its first day (start, inclusive) and of the first day of the next one (end,
// exclusive).
void MonthRangeSql(int year, int month, int day, QString& start, QString& end);
// Writes the text into (row, column), first appending empty rows until the row exists.
void SetListCell(int row, int column, const QString& text, IListControl* list);
// The same for an amount: shown by FormatMoney, and kept whole for the sums, shares and exports
// the list makes of it.
void SetListCell(int row, int column, const Money& amount, IListControl* list);
// Writes each amount's share of the total ("12.5%") into the column right of the amount column,
// for every row but the last (the totals row); an empty amount cell is skipped and a coloured
// one gives its colour to the share. A total of 0 writes nothing.
void SetRatioColumn(IListControl* list, int column, const Money& total);

// A list made ready for another report: rows, colours and every column removed.
void ResetReportList(IListControl& list);
