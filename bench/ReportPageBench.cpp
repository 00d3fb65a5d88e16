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
// The book, indexed as after the first login; it outlives the benchmarks.
bool BookReady()
{
    static BenchBook book;
    static const bool indexed = book.Ok() && EnsureDateIndexes();
    return indexed;
}

// The page over the book while one benchmark runs: a window never outlives the application. Its
// year list offers 2022 to 2026.
std::unique_ptr<CDlgReport> OpenPage()
{
    Clock::SetFixed(QDateTime(QDate(2024, 6, 15), QTime(10, 30)));
    auto page = std::make_unique<CDlgReport>();
    page->resize(1100, 600);
    page->show();
    return page;
}

// Argument: the place of the yearly report in the kind list (2 by major, 3 by minor, 4 by
// attribute).
void BM_YearlyReportFromThePage(benchmark::State& state)
{
    if (!BookReady()) {
        state.SkipWithError("book not filled");
        return;
    }
    const std::unique_ptr<CDlgReport> opened = OpenPage();
    CDlgReport& page = *opened;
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
