/*
 * Fills the monthly budget grid from the book and stores it again. Each grid row carries an item
 * number, and a map from item to row lets sums and budgets be placed without searching the grid. A
 * full fill runs in a fixed order: rows first, then the actual sums of four accounting months,
 * then the stored budgets, because the remaining amounts are worked out from actual sums that must
 * already stand in the grid. Without a memo pointer the rows stay and another month's budgets are
 * laid over them. Saving reads the same cells back and writes them together with the memo inside
 * one transaction guard.
 */
#include "store/BudgetStore.h"

#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "store/AccountingPeriod.h"
#include "store/BookErrors.h"
#include "store/CADORecordset.h"
#include "store/CTransactionGuard.h"
#include "store/DataHelpers.h"
#include "store/QueryRunners.h"

namespace {
// The first field of a one-row query; present is false for a null. False when the query fails.
bool QuerySum(const QString& statement, Money& sum, bool& present)
{
    // Both outputs are reset first, so a failed query or one without rows leaves a zero sum and
    // present false.
    sum = Money();
    present = false;
    CADORecordset rs;
    if (!OpenQuery(rs, statement))
        return false;
    if (rs.GetRecordCount() == 0)
        return true;
    rs.MoveFirst();
    // The field is read as text first: sum() over no matching records still returns one row, whose
    // value is null. Empty text tells that case from a real sum of 0, which is to be shown.
    QString text;
    rs.GetFieldValue(0, text);
    if (!text.isEmpty()) {
        present = true;
        rs.GetFieldValue(0, sum);
    }
    return true;
}

QString SqlDate(const QDate& date)
{
    return DateToSql(date.year(), date.month(), date.day());
}

// Addresses grid cells by item instead of by row number. It holds references to the caller's grid
// and map, so it must not outlive them; in return it sees rows entered in the map after it was
// made, which FillBudgetList relies on.
class BudgetCells
{
public:
    BudgetCells(IListControl& grid, QMap<int, int>& rowMap, QMap<int, FilledBudget>* filled)
        : m_grid(grid), m_rowMap(rowMap), m_filled(filled)
    {
    }

    bool Has(int item) const { return m_rowMap.contains(item); }
    // value() gives 0 for an item the map lacks, and 0 is the first row. An item that may be
    // absent therefore has to pass Has before anything is written for it.
    void Set(int item, int column, const QString& text) { m_grid.SetItemText(m_rowMap.value(item), column, text); }
    // Shown by FormatMoney and kept whole, so that what is worked out from it never starts from a
    // rounded text.
    void SetMoney(int item, int column, const Money& amount) { m_grid.SetItemAmount(m_rowMap.value(item), column, amount); }
    QString Get(int item, int column) const { return m_grid.GetItemText(m_rowMap.value(item), column); }
    // A budget cell filled from the book, remembered for the save.
    void SetBudget(int item, double amount, const QString& text)
    {
        Set(item, BudgetColumn::Budget, text);
        // Amount and text are kept as a pair, because the save recognises an untouched cell by its
        // text and then needs the amount behind it.
        if (m_filled)
            m_filled->insert(item, {amount, text});
    }
    // The rows whose budget is stored: categories, income and savings.
    QList<int> SavedItems() const
    {
        QList<int> items;
        // Category keys are 0 or more, Income is -1 and Savings is -2, so items 7, -1 and -2 pass
        // while the computed rows -3, -4 and -5 are left out.
        for (auto it = m_rowMap.cbegin(); it != m_rowMap.cend(); ++it)
            if (it.key() >= BudgetRow::Savings)
                items.append(it.key());
        return items;
    }
    // Remaining amount and percentage of a row whose actual sum is shown.
    void SetRemaining(int item, const Money& budget)
    {
        // A row without an actual sum keeps its remaining and percentage cells as they are.
        if (Get(item, BudgetColumn::Actual).isEmpty())
            return;
        const Money actual = m_grid.GetItemAmount(m_rowMap.value(item), BudgetColumn::Actual);
        SetMoney(item, BudgetColumn::Remaining, budget - actual);
        // A budget of 200 with an actual sum of 50 leaves 150 and shows 25 %. The percentage stays
        // empty unless both amounts are above zero, which also rules out dividing by a budget of
        // 0.
        Set(item, BudgetColumn::Percent,
            actual > Money() && budget > Money() ? FormatPercent(actual, budget, 0) + QStringLiteral(" %") : QString());
    }

private:
    IListControl& m_grid;
    QMap<int, int>& m_rowMap;
    QMap<int, FilledBudget>* m_filled;
};

// The actual sums of one accounting month into one column.
bool FillActualColumn(BudgetCells& cells, const AccountingMonth& period, int column)
{
    // Both ends are compared inclusively in the queries below, so the last day of the accounting
    // month counts.
    const QString from = SqlDate(period.start);
    const QString to = SqlDate(period.end);
    Money income, savings;
    bool present = false;
    if (!QuerySum(QStringLiteral("select sum(t_money) from t_transfer where t_date>=%1 and t_date<=%2 and t_type=%3").arg(from, to).arg(0), income, present))
        return false;
    // A null sum leaves the cell empty instead of showing 0; in the actual column SetRemaining
    // then skips the row.
    if (present)
        cells.SetMoney(BudgetRow::Income, column, income);
    if (!QuerySum(QStringLiteral("select sum(t_money) from t_transfer where t_date>=%1 and t_date<=%2 and t_type=%3 and t_ttype=%4").arg(from, to).arg(2).arg(6),
                  savings, present))
        return false;
    if (present)
        cells.SetMoney(BudgetRow::Savings, column, savings);

    CADORecordset rs;
    // A transfer carries a low key; itemview turns it into the high key by which the sums are
    // grouped. The join with t_item drops a group whose high key has no item.
    if (!OpenQuery(rs, QStringLiteral("select it_key, t_item.it_name, mymoney from (select sum(t_money) as mymoney , highkey from t_transfer , itemview "
                                      "where t_date>=%1 and t_date<=%2 and t_low = lowkey and t_type=%3 group by highkey) as mygroup, t_item "
                                      "where mygroup.highkey = t_item.it_key order by t_item.it_order ")
                                   .arg(from, to)
                                   .arg(1)))
        return false;
    // With no expense group the total, balance and net cells of this column stay empty, whatever
    // the income was.
    if (rs.GetRecordCount() == 0)
        return true;
    Money expenses;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        int key = 0;
        Money sum;
        rs.GetFieldValue(0, key);
        rs.GetFieldValue(2, sum);
        // A group without a row in the grid is left out of the total too, so the total equals the
        // sum of the rows on show.
        if (key < 0 || !cells.Has(key))
            continue;
        expenses += sum;
        cells.SetMoney(key, column, sum);
    }
    cells.SetMoney(BudgetRow::ExpenseTotal, column, expenses);
    // Income 300, expenses 120 and savings 50 give a balance of 180 and a net of 130. Without
    // income above zero neither is written.
    if (income > Money()) {
        cells.SetMoney(BudgetRow::Balance, column, income - expenses);
        cells.SetMoney(BudgetRow::Net, column, income - expenses - savings);
    }
    return true;
}

// The stored budgets of a month into the budget column, with remaining amounts and percentages.
bool FillBudgetColumn(BudgetCells& cells, int yearMonth, bool copying)
{
    CADORecordset rs;
    if (!rs.Open(QStringLiteral("select item, bmoney from t_buget where yearmonth=?"), QVariantList{yearMonth}))
        return false;
    // A copy replaces the month's budget: a row the copied month has none for shows none, with
    // the remaining amount a budget of 0 leaves, as the month reads once it is saved.
    if (copying) {
        // This runs before the stored rows are read, so that the loop below overwrites just the
        // items the copied month has. Amount 0 goes with the empty text, and an untouched cell is
        // then saved as 0.
        for (const int item : cells.SavedItems()) {
            cells.SetBudget(item, 0, QString());
            cells.SetRemaining(item, Money());
        }
    }
    Money expenseBudget, incomeBudget, savingsBudget;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        int item = 0;
        Money amount;
        rs.GetFieldValue(0, item);
        rs.GetFieldValue(1, amount);
        // Income and savings budgets are picked out here because the balance and net rows further
        // down need them.
        if (item == BudgetRow::Income)
            incomeBudget = amount;
        else if (item == BudgetRow::Savings)
            savingsBudget = amount;
        // Computed rows are never stored; a deleted category has no row.
        if (item < BudgetRow::Savings || !cells.Has(item))
            continue;
        // Income and savings pass the test above with their negative items but do not belong in
        // the expense total.
        if (item >= 0)
            expenseBudget += amount;
        // An ordinary fill shows a stored 0 as an empty cell, a copy writes it out through
        // FormatMoney.
        cells.SetBudget(item, amount.ToDouble(), amount.IsZero() && !copying ? QString() : FormatMoney(amount));
        cells.SetRemaining(item, amount);
    }
    // For a book without major categories the map is empty, and a copy still gets this far;
    // without the check the totals would be written to row 0.
    if (cells.Has(BudgetRow::ExpenseTotal)) {
        cells.SetMoney(BudgetRow::ExpenseTotal, BudgetColumn::Budget, expenseBudget);
        cells.SetRemaining(BudgetRow::ExpenseTotal, expenseBudget);
    }
    if (cells.Has(BudgetRow::Balance)) {
        // Without an income budget both stay empty, also where a copy replaced one.
        const bool income = incomeBudget > Money();
        if (income) {
            cells.SetMoney(BudgetRow::Balance, BudgetColumn::Budget, incomeBudget - expenseBudget);
            cells.SetMoney(BudgetRow::Net, BudgetColumn::Budget, incomeBudget - expenseBudget - savingsBudget);
        } else {
            cells.Set(BudgetRow::Balance, BudgetColumn::Budget, QString());
            cells.Set(BudgetRow::Net, BudgetColumn::Budget, QString());
        }
    }
    return true;
}

// A month without a memo record gives an empty memo and true, so false stands for a failed query
// alone.
bool LoadMemo(int yearMonth, QString& memo)
{
    memo.clear();
    CADORecordset rs;
    if (!OpenQuery(rs, QStringLiteral("select bmemo from t_buget_memo where yearmonth=?"), {yearMonth}))
        return false;
    if (rs.GetRecordCount() > 0) {
        rs.MoveFirst();
        rs.GetFieldValue(0, memo);
    }
    return true;
}

// Returns a fixed false so that a failing step in SaveBudget can report and leave in one
// statement. The message is shown while the transaction guard there still exists.
bool SaveFailed()
{
    ShowMessage(BookFailureText(QStringLiteral("예산 저장에 실패하였습니다.")));
    return false;
}
}

// A null memo selects copying: year and month then name the month copied from, grid and rowMap
// must come from an earlier full fill, and the locks are not touched.
bool FillBudgetList(IListControl& grid, IRowLock* locks, QString* memo, int year, int month, int basisDay, QMap<int, int>& rowMap,
                    QMap<int, FilledBudget>* filled)
{
    const AccountingMonth shown = GetAccountingMonth(year, month, basisDay);
    BudgetCells cells(grid, rowMap, filled);
    if (!memo)
        return FillBudgetColumn(cells, shown.Key(), true);

    // All that refers to the old row numbers goes together with the rows: filled amounts, locks
    // and the map.
    grid.DeleteAllItems();
    if (filled)
        filled->clear();
    if (locks)
        locks->SetLockedRow(-1);
    rowMap.clear();
    CADORecordset majors;
    if (!OpenQuery(majors, QStringLiteral("select it_key, it_name from t_item  where it_isincome=0 and  it_highkey=-1 order by it_order, it_key")))
        return false;
    if (majors.GetRecordCount() == 0)
        return LoadMemo(shown.Key(), *memo);
    for (majors.MoveFirst(); !majors.IsEOF(); majors.MoveNext()) {
        int key = 0;
        QString name;
        majors.GetFieldValue(0, key);
        majors.GetFieldValue(1, name);
        // The new row number is recorded in both directions: SaveBudget goes from row to item by
        // the item data, BudgetCells from item to row by the map.
        const int row = grid.InsertItem(grid.GetItemCount(), name);
        grid.SetItemData(row, key);
        rowMap.insert(key, row);
    }
    const QPair<int, const char*> summaries[] = {
        {BudgetRow::Income, "[수입합계]"},
        {BudgetRow::ExpenseTotal, "[지출합계]"},
        {BudgetRow::Balance, "[수입-지출]"},
        {BudgetRow::Savings, "[저축,투자이체]"},
        {BudgetRow::Net, "[수입-지출-저축,투자이체]"},
    };
    for (const auto& [item, name] : summaries) {
        const int row = grid.InsertItem(grid.GetItemCount(), QString::fromUtf8(name));
        grid.SetItemData(row, item);
        rowMap.insert(item, row);
        // Items -3, -4 and -5 are computed and get locked; income (-1) and savings (-2) stay open
        // to the editor.
        if (item <= BudgetRow::ExpenseTotal && locks)
            locks->SetLockedRow(row);
    }

    // The shown month into column 5, the three before it into columns 3, 2 and 1.
    for (int back = 0; back < 4; ++back) {
        // For January the helper is asked for months 0, -1 and -2 of the same year, and has to
        // carry them into the year before.
        const int column = back == 0 ? BudgetColumn::Actual : 4 - back;
        if (!FillActualColumn(cells, GetAccountingMonth(year, month - back, basisDay), column))
            return false;
    }
    // This has to follow the actual column, which SetRemaining reads back from the grid.
    if (!FillBudgetColumn(cells, shown.Key(), false))
        return false;
    return LoadMemo(shown.Key(), *memo);
}

bool SaveBudget(const IListControl& grid, int yearMonth, const QString& memo, const QMap<int, FilledBudget>* filled)
{
    // Each early return below leaves without Commit, so rows written before a refused one are not
    // kept.
    CTransactionGuard unit;
    for (int row = 0; row < grid.GetItemCount(); ++row) {
        const int item = static_cast<int>(grid.GetItemData(row));
        if (item < BudgetRow::Savings)
            continue;
        // An item that filled lacks gives amount 0 with empty text, the same pair an item without
        // a budget gets in a copy.
        const FilledBudget shown = filled ? filled->value(item) : FilledBudget();
        // A stored 1.2345 shown as 1.23 is written back as 1.2345 as long as the text is
        // unchanged. No value comes back for an amount the book cannot keep.
        const std::optional<double> kept = FieldAmount(shown.amount, shown.text, grid.GetItemText(row, BudgetColumn::Budget));
        if (!kept) {
            ShowMessage(QStringLiteral("%1 예산을 저장하지 못했습니다.\n\n%2").arg(grid.GetItemText(row, BudgetColumn::Name), AmountRuleText()));
            return false;
        }
        const double amount = *kept;
        // An update that matches no record still succeeds, so the record is looked for first to
        // choose between update and insert. A lookup that failed (-1) must not lead to an insert.
        const int rows = RecordExists(QStringLiteral("select * from t_buget where yearmonth=? and item=?"), {yearMonth, item});
        if (rows < 0)
            return SaveFailed();
        const bool exists = rows > 0;
        const bool written = exists ? ExecuteSQL(QStringLiteral("update t_buget set bmoney=? where yearmonth=? and item=?"), {amount, yearMonth, item})
                                    : ExecuteSQL(QStringLiteral("insert into t_buget (yearmonth, item , bmoney) values (?, ?, ?)"), {yearMonth, item, amount});
        if (!written)
            return SaveFailed();
    }
    // The memo is written even when it is empty, so a saved month has a memo record from then on.
    const int rows = RecordExists(QStringLiteral("select bmemo from t_buget_memo where yearmonth=?"), {yearMonth});
    if (rows < 0)
        return SaveFailed();
    const bool exists = rows > 0;
    const bool written = exists ? ExecuteSQL(QStringLiteral("update t_buget_memo set bmemo=? where yearmonth=?"), {memo, yearMonth})
                                : ExecuteSQL(QStringLiteral("insert into t_buget_memo values (?, ?)"), {yearMonth, memo});
    // Nothing counts as stored until Commit succeeds, so its failure is reported like that of a
    // write.
    if (!written || !unit.Commit())
        return SaveFailed();
    return true;
}

// Callers have to test for a result below 0 before they read 0 as a missing record.
int RecordExists(const QString& statement, const QVariantList& values)
{
    CADORecordset rs;
    if (!rs.Open(statement, values))
        return -1;
    return rs.GetRecordCount();
}
