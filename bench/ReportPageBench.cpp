// Figures for the report page: each yearly report, and the statements that list every transaction
// of a year, run from the page (the builder's queries, the filling of the page's list and the
// widening of its columns) on the book of 100,000 transactions, for the year 2024.
#include "bench/BenchBook.h"
#include "controls/CDbListCtrl.h"
#include "manage/CDlgReport.h"
#include "manage/rules/ReportRules.h"
#include "platform/Clock.h"
#include "store/DateIndexes.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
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

// The time the page takes to find the widths its widened columns need (the items and the amounts)
// on the report it shows: the fastest of three.
double WideningMs(const CDlgReport& page)
{
    const CDbListCtrl& list = *page.List();
    const QMap<int, int> amounts = ExportNumberColumns(page.Position());
    double fastest = 0;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        for (int column = 0; column < list.GetColumnCount(); ++column) {
            if (list.GetColumnHeading(column) == QStringLiteral("항목") || amounts.contains(column))
                benchmark::DoNotOptimize(list.ContentsWidth(column));
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        fastest = run == 0 ? ms : std::min(fastest, ms);
    }
    return fastest;
}

// Argument: the place of the statement in the kind list (6 by major, 8 by expense attribute),
// both listing every transaction of the year 2024; "widen_ms" is the part of a run that finds
// the columns' widths.
void BM_YearStatementFromThePage(benchmark::State& state)
{
    if (!BookReady()) {
        state.SkipWithError("book not filled");
        return;
    }
    const std::unique_ptr<CDlgReport> opened = OpenPage();
    CDlgReport& page = *opened;
    page.findChild<QLineEdit*>(QStringLiteral("startDateEdit"))->setText(QStringLiteral("2024-01-01"));
    page.findChild<QLineEdit*>(QStringLiteral("endDateEdit"))->setText(QStringLiteral("2024-12-31"));
    page.findChild<QListWidget*>(QStringLiteral("kindList"))->setCurrentRow(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        page.RunReport();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(page.List()->GetItemCount());
    }
    state.counters["rows"] = page.List()->GetItemCount();
    state.counters["widen_ms"] = WideningMs(page);
}
BENCHMARK(BM_YearStatementFromThePage)->Arg(6)->Arg(8)->Unit(benchmark::kMillisecond);
}
