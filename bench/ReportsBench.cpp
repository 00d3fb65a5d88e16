// Figures for the report page, the status bar and the accounts page on a book of 100,000
// transactions over ten years (2015 to 2024): every report builder over one year and over the
// ten years, the period summary and the account totals.
#include "bench/BenchBook.h"
#include "store/BookSummary.h"
#include "store/CADODatabase.h"
#include "store/CTransactionGuard.h"
#include "store/CategoryReports.h"
#include "store/DataHelpers.h"
#include "store/DateIndexes.h"
#include "store/QueryRunners.h"
#include "store/StatementReports.h"
#include "store/UserDB.h"
#include "tests/support/MemoryList.h"

#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace {
constexpr int kTransactions = 100000;
constexpr int kFirstYear = 2015;
constexpr int kLastYear = 2024;
// This makes 3 x 4 = 12 income minors and 8 x 4 = 32 expense minors, the list sizes AddTransaction
// takes its remainders by.
constexpr int kIncomeMajors = 3, kExpenseMajors = 8, kMinorsPerMajor = 4;

// Minor keys of the categories: income minors first, then expense minors, then one transfer minor.
struct Categories {
    // Both lists must be filled before AddTransaction runs, since it divides by their sizes.
    QList<int> income, expense;
    int transfer = -1;
};

// Inserts one major (it_highkey -1) and its minors, which point back to it through it_highkey, and
// appends the minors' keys to the list. On failure the list may hold only some of them, so the
// caller must stop.
bool AddMajorWithMinors(int kind, int order, QList<int>& minors)
{
    if (!ExecuteSQL(QStringLiteral("insert into t_item (it_highkey, it_isincome, it_order, it_name) values (-1, ?, ?, ?)"),
                    {kind, order, QStringLiteral("대분류%1-%2").arg(kind).arg(order)}))
        return false;
    // Read before the loop, because each minor inserted there replaces the last insert key.
    const qint64 major = g_db.GetLastInsertKey();
    for (int i = 0; i < kMinorsPerMajor; ++i) {
        if (!ExecuteSQL(QStringLiteral("insert into t_item (it_highkey, it_isincome, it_order, it_name) values (?, ?, ?, ?)"),
                        {major, kind, i, QStringLiteral("소분류%1").arg(i)}))
            return false;
        minors.append(static_cast<int>(g_db.GetLastInsertKey()));
    }
    return true;
}

// Income, expenses of every attribute (a fifth by card, a few without category) and transfers,
// spread evenly over the ten years; every third with a memo.
bool AddTransaction(int i, const Categories& items)
{
    // The span counts both end days: 3653 for 2015 to 2024 with three leap years. Row 0 falls on
    // 2015-01-01 and row 99999 on day 99999 * 3653 / 100000 = 3652, which is 2024-12-31. Dates
    // never go back as i grows, at about 27 rows a day.
    const QDate first(kFirstYear, 1, 1);
    const int span = static_cast<int>(first.daysTo(QDate(kLastYear, 12, 31))) + 1;
    const QDate date = first.addDays(static_cast<qint64>(i) * span / kTransactions);
    // Of every ten rows one is income (type 0), one a transfer (type 2) and eight are expenses
    // (type 1). These codes are not those of it_isincome, where income is 1 and expense 0.
    const int kind = i % 10;
    const int type = kind == 0 ? 0 : kind == 1 ? 2 : 1;
    static const int expenseAttributes[] = {2, 3, 4, 7, 8};
    const int ttype = type == 0 ? i % 2 : type == 2 ? 5 + i % 2 : expenseAttributes[i % 5];
    // Transfers keep this key. Expenses move to the next minor every ten rows, so the eight
    // expenses of one group of ten share a minor and all 32 come round every 320 rows; multiples
    // of 97 get -1 instead.
    int low = items.transfer;
    if (type == 0)
        low = items.income[i % items.income.size()];
    else if (type == 1)
        low = i % 97 == 0 ? -1 : items.expense[(i / 10) % items.expense.size()];
    // The date is put into the SQL text and the other values are bound. Income has no source
    // account (-1) and an expense no target. A transfer's two accounts always differ: i = 11 goes
    // from 1 + 11 % 3 = 3 to 1 + 12 % 3 = 1. Account keys are the fixed numbers 1 to 3, not keys
    // read back from t_account. Amounts run from 1000 to 1000 + 976 * 10.5 = 11248.
    return ExecuteSQL(QStringLiteral("insert into t_transfer (t_date, t_low, t_memo, t_from, t_to, t_money, t_type, t_ttype, t_halbu, "
                                     "t_halburate, t_fee, t_card) values (%1, ?, ?, ?, ?, ?, ?, ?, 0, '', 0, ?)")
                          .arg(DateToSql(date.year(), date.month(), date.day())),
                      {low, i % 3 == 0 ? QStringLiteral("메모 %1").arg(i) : QString(), type == 0 ? -1 : 1 + i % 3, type == 1 ? -1 : 1 + (i + 1) % 3,
                       1000 + (i % 977) * 10.5, type, ttype, type == 1 && i % 5 == 0 ? -1 : 0});
}

// One encrypted book in a temporary folder, open in g_db, filled in one unit, with the date
// indexes every opened book has.
class Book
{
public:
    // Each step runs only while m_ok holds, so the first failure skips the rest and Ok() reports
    // it.
    Book()
    {
        m_ok = OpenBenchBook(m_dir, {SchemaItem, SchemaAccType, SchemaAccount, SchemaTransfer, SchemaItemView, SchemaMemo});
        // Created after the book is opened, since the unit it commits belongs to that database.
        CTransactionGuard guard;
        Categories items;
        for (int i = 0; m_ok && i < kIncomeMajors; ++i)
            m_ok = AddMajorWithMinors(1, i, items.income);
        for (int i = 0; m_ok && i < kExpenseMajors; ++i)
            m_ok = AddMajorWithMinors(0, i, items.expense);
        QList<int> transfers;
        m_ok = m_ok && AddMajorWithMinors(2, 0, transfers);
        // Only the first transfer minor is used; value() gives -1 when an earlier failure left the
        // list empty.
        items.transfer = transfers.value(0, -1);
        // Five kinds of eight accounts each make 40 accounts.
        for (int kind = 0; m_ok && kind < 5; ++kind) {
            m_ok = ExecuteSQL(QStringLiteral("insert into t_acctype (at_name, at_type, at_order) values (?, 1, ?)"), {QStringLiteral("종류%1").arg(kind), kind});
            const qint64 kindKey = g_db.GetLastInsertKey();
            // a % 3 - 1 cycles through -1, 0 and 1, so each kind mixes debts, empty accounts and
            // balances of 100000; accounts 4 and 5 add a valuation and an extra amount.
            for (int a = 0; m_ok && a < 8; ++a)
                m_ok = ExecuteSQL(QStringLiteral("insert into t_account (a_kind, a_name, a_money, a_valuemoney, a_money_plus) values (?, ?, ?, ?, ?)"),
                                  {kindKey, QStringLiteral("계좌%1").arg(a), (a % 3 - 1) * 100000.0, a == 4 ? 150000.0 : 0.0, a == 5 ? 7000.0 : 0.0});
        }
        for (int i = 0; m_ok && i < kTransactions; ++i)
            m_ok = AddTransaction(i, items);
        // The indexes come after the commit, so the inserts do not have to keep them up to date.
        m_ok = m_ok && guard.Commit() && EnsureDateIndexes();
    }
    // The destructor's body runs before the members are destroyed, so the book is closed before
    // m_dir removes its folder.
    ~Book() { g_db.Close(); }
    bool Ok() const { return m_ok; }

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
};

// The first benchmark to call this fills the book, outside its timed loop, and the later ones
// share it. A failed filling is not tried again: every benchmark is then skipped.
bool BookReady(benchmark::State& state)
{
    static std::unique_ptr<Book> book = std::make_unique<Book>();
    if (!book->Ok()) {
        state.SkipWithError("book not filled");
        return false;
    }
    return true;
}

// The period of the argument: 1 the last year, 10 all ten years.
int FirstYear(const benchmark::State& state)
{
    // 1 gives 2025 - 1 = 2024 and 10 gives 2015; a larger argument would start before the first
    // transaction.
    return kLastYear + 1 - static_cast<int>(state.range(0));
}

using PeriodBuilder = bool (*)(int, int, int, int, int, int, IListControl*);

void RunPeriodReport(benchmark::State& state, PeriodBuilder build)
{
    if (!BookReady(state))
        return;
    // One list serves all iterations, and "rows" is what it holds after the last.
    MemoryList list;
    for (auto _ : state) {
        if (!build(FirstYear(state), 1, 1, kLastYear, 12, 31, &list))
            state.SkipWithError("report failed");
        benchmark::DoNotOptimize(list.GetItemCount());
    }
    state.counters["rows"] = list.GetItemCount();
}

void BM_CategorySumsByMajor(benchmark::State& state)
{
    // A lambda without captures converts to the plain function pointer PeriodBuilder; one that
    // captured would not compile here. The bool false asks for majors.
    RunPeriodReport(state, [](int y1, int m1, int d1, int y2, int m2, int d2, IListControl* l) { return ReportCategorySums(y1, m1, d1, y2, m2, d2, 1, false, l); });
}
void BM_CategorySumsByMinor(benchmark::State& state)
{
    RunPeriodReport(state, [](int y1, int m1, int d1, int y2, int m2, int d2, IListControl* l) { return ReportCategorySums(y1, m1, d1, y2, m2, d2, 1, true, l); });
}
void BM_IncomeStatement(benchmark::State& state)
{
    RunPeriodReport(state, ReportIncomeStatement);
}
void BM_ExpenseByAttr(benchmark::State& state)
{
    RunPeriodReport(state, ReportExpenseByAttr);
}
void BM_CategoryTotals(benchmark::State& state)
{
    RunPeriodReport(state, ReportCategoryTotals);
}
void BM_AttrCategoryTotals(benchmark::State& state)
{
    RunPeriodReport(state, ReportAttrCategoryTotals);
}
BENCHMARK(BM_CategorySumsByMajor)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CategorySumsByMinor)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IncomeStatement)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpenseByAttr)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CategoryTotals)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AttrCategoryTotals)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// The yearly reports cover one year each; the ten-year figure runs them for every year.
void RunYearlyReport(benchmark::State& state, const std::function<bool(int, IListControl*)>& build)
{
    if (!BookReady(state))
        return;
    MemoryList list;
    for (auto _ : state) {
        // With argument 10 one iteration is ten reports, so its time is their sum, while "rows" is
        // read after the 2024 report alone.
        for (int year = FirstYear(state); year <= kLastYear; ++year)
            if (!build(year, &list))
                state.SkipWithError("report failed");
        benchmark::DoNotOptimize(list.GetItemCount());
    }
    state.counters["rows"] = list.GetItemCount();
}

void BM_CategoryByMonthMajor(benchmark::State& state)
{
    // Here true means majors, the reverse of the flag of ReportCategorySums.
    RunYearlyReport(state, [](int year, IListControl* l) { return ReportCategoryByMonth(year, 1, true, l); });
}
void BM_CategoryByMonthMinor(benchmark::State& state)
{
    RunYearlyReport(state, [](int year, IListControl* l) { return ReportCategoryByMonth(year, 1, false, l); });
}
void BM_MonthlyAttr(benchmark::State& state)
{
    RunYearlyReport(state, [](int year, IListControl* l) { return ReportMonthlyAttr(year, l); });
}
BENCHMARK(BM_CategoryByMonthMajor)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CategoryByMonthMinor)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonthlyAttr)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// Balances do not depend on a period.
void BM_BalanceSheet(benchmark::State& state)
{
    if (!BookReady(state))
        return;
    MemoryList list;
    for (auto _ : state) {
        ReportBalanceSheet(&list);
        benchmark::DoNotOptimize(list.GetItemCount());
    }
    state.counters["rows"] = list.GetItemCount();
}
// Registered without an argument, so the body must not call FirstYear, which reads range(0).
BENCHMARK(BM_BalanceSheet)->Unit(benchmark::kMillisecond);

void BM_PeriodSummary(benchmark::State& state)
{
    if (!BookReady(state))
        return;
    QString text;
    for (auto _ : state) {
        GetPeriodSummary(text);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_PeriodSummary)->Unit(benchmark::kMillisecond);

void BM_AccountTotals(benchmark::State& state)
{
    if (!BookReady(state))
        return;
    // The call fills all five texts; keeping one of them observed is enough for the loop.
    QString capital, debt, valuation, longTerm, real;
    for (auto _ : state) {
        GetAccountTotals(capital, debt, valuation, longTerm, real);
        benchmark::DoNotOptimize(real);
    }
}
BENCHMARK(BM_AccountTotals)->Unit(benchmark::kMillisecond);
}
