// Figures for calendar mode and the transaction list on a book of 100,000 transactions over 20
// years: one month's sums and memo titles, one day's pane, and one year's list with its totals.
#include "bench/BenchBook.h"
#include "store/DateIndexes.h"
#include "store/MonthData.h"
#include "store/QueryRunners.h"
#include "store/TransSearch.h"
#include "tests/support/MemoryList.h"

#include <benchmark/benchmark.h>
#include <array>
#include <memory>

namespace {
// The book, with or without the date indexes (range 1 of the benchmark: 0 without, 1 with).
bool BookReady(benchmark::State& state, int indexedArg)
{
    static std::unique_ptr<BenchBook> book = std::make_unique<BenchBook>();
    static bool indexed = false;
    if (!book->Ok()) {
        state.SkipWithError("book not filled");
        return false;
    }
    const bool wanted = state.range(indexedArg) != 0;
    if (wanted != indexed) {
        const bool done = wanted ? EnsureDateIndexes()
                                 : ExecuteSQL(QStringLiteral("drop index ix_transfer_date")) && ExecuteSQL(QStringLiteral("drop index ix_memo_date"));
        if (!done) {
            state.SkipWithError("index not changed");
            return false;
        }
        indexed = wanted;
    }
    state.SetLabel(indexed ? "date indexes" : "no index");
    return true;
}

void BM_LoadMonthData(benchmark::State& state)
{
    if (!BookReady(state, 0))
        return;
    MonthData data;
    for (auto _ : state) {
        LoadMonthData(2015, 6, &data);
        benchmark::DoNotOptimize(data.m_days[15].expense);
    }
    benchmark::DoNotOptimize(data.m_strTotals[7]);
}
BENCHMARK(BM_LoadMonthData)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FillDayTransList(benchmark::State& state)
{
    if (!BookReady(state, 0))
        return;
    MemoryList list;
    for (int i = 0; i < 4; ++i)
        list.InsertColumn(i, QString(), IListControl::AlignLeft, 80);
    for (auto _ : state) {
        FillDayTransList(2015, 6, 15, false, &list, -1);
        benchmark::DoNotOptimize(list.GetItemCount());
    }
    state.counters["rows"] = list.GetItemCount();
}
BENCHMARK(BM_FillDayTransList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One year under a filter code (0 all, 2 expenses, 13 memo search), with the eight totals.
void BM_FillTransListYear(benchmark::State& state)
{
    if (!BookReady(state, 1))
        return;
    const int code = static_cast<int>(state.range(0));
    MemoryList list;
    for (int i = 0; i < 9; ++i)
        list.InsertColumn(i, QString(), IListControl::AlignLeft, 80);
    for (auto _ : state) {
        std::array<Money, TotalCount> totals{};
        FillTransList(2015, 1, 1, 2015, 12, 31, code, QStringLiteral("#51"), &list, totals.data(), 0);
        benchmark::DoNotOptimize(totals);
    }
    state.counters["rows"] = list.GetItemCount();
}
BENCHMARK(BM_FillTransListYear)
    ->ArgsProduct({{TransFilterAll, TransFilterExpense, TransFilterMemo}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
}
