// Figures for list mode on a book of 100,000 transactions over 20 years: the page filled for one
// year and for ten years, with the totals, the total rows and the repaint that follows.
#include "bench/BenchBook.h"
#include "book/ui/CDlgTransList.h"
#include "controls/CDbListCtrl.h"
#include "store/DateIndexes.h"

#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
// Range 0: the number of years from 2015 on.
void BM_TransListPageFill(benchmark::State& state)
{
    static std::unique_ptr<BenchBook> book = std::make_unique<BenchBook>();
    // Every opened book has the date indexes.
    if (!book->Ok() || !EnsureDateIndexes()) {
        state.SkipWithError("book not filled");
        return;
    }
    const int years = static_cast<int>(state.range(0));
    CDlgTransList page;
    page.resize(1100, 700);
    page.show();
    page.findChild<QLineEdit*>(QStringLiteral("startDateEdit"))->setText(QStringLiteral("2015-01-01"));
    page.findChild<QLineEdit*>(QStringLiteral("endDateEdit"))->setText(QStringLiteral("%1-12-31").arg(2015 + years - 1));
    for (auto _ : state) {
        page.Refresh();
        QApplication::processEvents();
        benchmark::DoNotOptimize(page.List()->GetItemCount());
    }
    state.counters["rows"] = page.List()->GetItemCount();
}
BENCHMARK(BM_TransListPageFill)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
}
