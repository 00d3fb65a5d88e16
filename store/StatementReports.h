#pragma once
#include <QString>

class IListControl;
class Money;

// Report builders that lay two lists side by side: the balance sheet (assets left, liabilities
// right, net worth below) and the income statements (income left, expense right, totals below).
// Subtotal and total cells are grey; amounts get shares of their side's total where the report
// shows a "%" column. Periods include both days.

// Every account with a balance, valuation or additional amount, by account kind; accounts whose
// kind was deleted are listed under an empty kind name. False when the query fails ("Select
// Error :") or there is no account.
bool ReportBalanceSheet(IListControl* list);
// The income side of the income statements in columns 0 to 3: every transaction of an income
// category, grouped by major category with subtotals. On success nextRow gets the first free row
// (one empty row after the listing) and incomeTotal the income sum. False, both outputs
// untouched, when the query fails or finds no income. With the summary flag the columns end in a
// "%" column and the expense side's date heading is empty.
bool ReportIncomeStatementPart(int y1, int m1, int d1, int y2, int m2, int d2, IListControl* list, int* nextRow, Money* incomeTotal,
                               bool summary);
// Expense transactions by major category.
bool ReportIncomeStatement(int y1, int m1, int d1, int y2, int m2, int d2, IListControl* list);
// Expense transactions by attribute.
bool ReportExpenseByAttr(int y1, int m1, int d1, int y2, int m2, int d2, IListControl* list);
// Expense sums per minor category, by major category, with shares.
bool ReportCategoryTotals(int y1, int m1, int d1, int y2, int m2, int d2, IListControl* list);
// Expense sums per attribute and minor category, by attribute, with shares.
bool ReportAttrCategoryTotals(int y1, int m1, int d1, int y2, int m2, int d2, IListControl* list);
// The name of an expense attribute; empty for a code that names none.
QString ExpenseAttrName(int code);
