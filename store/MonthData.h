#pragma once
#include "platform/Money.h"

#include <QString>

class IListControl;

// One day of the loaded month: the day's income, expense and transfer sums and its memo title.
// The calendar's data source copies these into its own day cells.
struct MonthDay
{
    Money income;
    Money expense;
    Money transfer;
    QString memo;

    void Reset();
};

// One solar month of the book as calendar mode shows it.
struct MonthData
{
    static constexpr int kDays = 40;  // index = day of month; 1..31 used
    static constexpr int kTotals = 8;

    int m_nYear = 0;
    int m_nMonth = 0;
    MonthDay m_days[kDays];
    // Already formatted as money: 0 card expenses, 1 fixed, 2 expenses without fixed, 3 savings and
    // investment, 4 expenses without fixed and savings, 5 income, 6 investment transfers, 7 expenses.
    QString m_strTotals[kTotals];

    void ResetDays();
};

// Loads the daily sums, memo titles and month totals of the month into data. When a query cannot
// run, data holds nothing of the month (empty days, empty totals) and false is returned after a
// message naming the cause.
bool LoadMonthData(int year, int month, MonthData* data);
// Fills a day pane with the transactions of one date: the income pane with income and transfers,
// the spending pane with expenses, in entry order; item data the key. Selects row selRow, or the
// last row when selRow is outside the list. False, the list untouched, after a message naming the
// cause when the query fails.
bool FillDayTransList(int year, int month, int day, bool bIncomeList, IListControl* list, int selRow);
// The attribute's name in the spending pane; empty for a code without one.
QString TTypeShortName(int code);
