// Figures for the report page: each yearly report run from the page (the builder's queries and
// the filling of the page's list) on the book of 100,000 transactions, for the year 2024.
#include "bench/BenchBook.h"
#include "controls/CDbListCtrl.h"
#include "manage/CDlgReport.h"
#include "platform/Clock.h"
#include "store/DateIndexes.h"

#include <QCoreApplication>
#include <QListWidget>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
// The page over the book, open while the benchmarks run; its year list offers 2022 to 2026.
struct PageOnBook {
    BenchBook book;
    bool indexed = book.Ok() && EnsureDateIndexes();
    std::unique_ptr<CDlgReport> page;

    PageOnBook()
    {
        Clock::SetFixed(QDateTime(QDate(2024, 6, 15), QTime(10, 30)));
        page = std::make_unique<CDlgReport>();
        page->resize(1100, 600);
        page->show();
    }
};

PageOnBook* Page(benchmark::State& state)
{
    static PageOnBook page;
    if (!page.indexed) {
        state.SkipWithError("book not filled");
        return nullptr;
    }
    return &page;
}

// Argument: the place of the yearly report in the kind list (2 by major, 3 by minor, 4 by
// attribute).
void BM_YearlyReportFromThePage(benchmark::State& state)
{
    PageOnBook* on = Page(state);
    if (!on)
        return;
    CDlgReport& page = *on->page;
    page.findChild<QListWidget*>(QStringLiteral("kindList"))->setCurrentRow(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        page.RunReport();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(page.List()->GetItemCount());
    }
    state.counters["rows"] = page.List()->GetItemCount();
}
BENCHMARK(BM_YearlyReportFromThePage)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);
}
