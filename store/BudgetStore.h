#pragma once
#include "store/ListControl.h"

#include <QMap>
#include <QString>
#include <QVariantList>

// The monthly budget per major expense category (t_buget) with one memo per month
// (t_buget_memo), both keyed by the accounting month's key (year * 100 + month).

// The rows of a grid that its cell editor leaves alone (the budget grid's computed rows).
class IRowLock
{
public:
    virtual ~IRowLock() = default;
    // -1 unlocks every row; any other row is added to the locked ones.
    virtual void SetLockedRow(int row) = 0;
};

// Item data of the grid rows that are not categories.
namespace BudgetRow {
constexpr int Income = -1;        // "[수입합계]", saved
constexpr int Savings = -2;       // "[저축,투자이체]", saved
constexpr int ExpenseTotal = -3;  // "[지출합계]", computed
constexpr int Balance = -4;       // "[수입-지출]", computed
constexpr int Net = -5;           // "[수입-지출-저축,투자이체]", computed
}

// Grid columns: 0 name; 1, 2, 3 actual sums of the third, second and first accounting month
// before; 4 budget; 5 actual sum; 6 remaining (budget - actual); 7 percentage used.
namespace BudgetColumn {
constexpr int Name = 0;
constexpr int Budget = 4;
constexpr int Actual = 5;
constexpr int Remaining = 6;
constexpr int Percent = 7;
}

// What a saved row's budget cell was filled with from the book: the amount, and the text that
// shows it (with the two-decimal option fewer decimals than the book keeps).
struct FilledBudget {
    double amount = 0;
    QString text;
};

// With a memo: rebuilds the grid (existing columns) for the accounting month of calendar month
// (year, month) under the basis day, with the actual sums of it and the three before, its stored
// budgets, and loads its memo; rowMap gets item data to row; the computed rows are locked (locks
// may be absent). A book without any major expense
// category leaves the grid empty and still loads the month's memo.
// Without a memo (nullptr): replaces the budget column of the existing rows with the month's
// stored budgets, with their remaining amounts and percentages (copying a previous month's
// budget): a row that month has no budget for becomes empty, and the computed rows add up what
// the column shows.
// filled, when given, gets what each budget cell was filled with (item data to FilledBudget).
// False when a query fails ("Select Error :" for the sums).
bool FillBudgetList(IListControl& grid, IRowLock* locks, QString* memo, int year, int month, int basisDay, QMap<int, int>& rowMap,
                    QMap<int, FilledBudget>* filled = nullptr);
// Stores every category, income and savings row's budget cell (empty as 0) and the memo under the
// key, as one change: a cell that still shows what it was filled with (filled) keeps that amount
// to all its decimals (FieldAmount). False with a message when a write fails or a changed cell
// shows an amount the book cannot keep (nothing of it is kept).
bool SaveBudget(const IListControl& grid, int yearMonth, const QString& memo, const QMap<int, FilledBudget>* filled = nullptr);
// The number of records the query returns; -1 without a message when it cannot run (the caller
// names the cause), so that a failed read is never taken for a missing row.
int RecordExists(const QString& statement, const QVariantList& values = {});
