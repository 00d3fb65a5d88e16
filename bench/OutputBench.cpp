// Figures for printing and exporting a list: one year of the 100,000-transaction book (about
// 5,000 rows, as the transaction list shows them) printed to a PDF file without the dialogs, and
// written as a workbook.
#include "bench/BenchBook.h"
#include "output/AppPrinter.h"
#include "output/CListCtrlPrint.h"
#include "output/ListExport.h"
#include "platform/PrintDialog.h"
#include "store/TransSearch.h"
#include "tests/support/MemoryList.h"

#include <QFileInfo>
#include <QPrinter>
#include <benchmark/benchmark.h>
#include <array>
#include <memory>

namespace {
// The transaction list's columns, filled with the year 2015.
const MemoryList* YearList()
{
    static std::unique_ptr<BenchBook> book;
    static MemoryList list;
    if (!book) {
        book = std::make_unique<BenchBook>();
        // As many columns as the transaction list, the amount right-aligned.
        for (int c = 0; c < 9; ++c)
            list.InsertColumn(c, QStringLiteral("열%1").arg(c), c == 4 ? IListControl::AlignRight : IListControl::AlignLeft, c == 0 ? 40 : 100);
        std::array<Money, TotalCount> totals{};
        if (!book->Ok() || !FillTransList(2015, 1, 1, 2015, 12, 31, TransFilterAll, QString(), &list, totals.data(), 0))
            return nullptr;
    }
    return &list;
}

void BM_PrintListToPdf(benchmark::State& state)
{
    const MemoryList* list = YearList();
    if (!list) {
        state.SkipWithError("book not filled");
        return;
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    PrintDialog::SetHandler([&pdf](QPrinter& printer, const PrintDialog::Request&) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    for (auto _ : state)
        PrintList(nullptr, list);
    PrintDialog::SetHandler({});
    state.counters["rows"] = list->GetItemCount();
    state.counters["kB"] = static_cast<double>(QFileInfo(pdf).size()) / 1024;
}
BENCHMARK(BM_PrintListToPdf)->Unit(benchmark::kMillisecond);

void BM_ExportListToWorkbook(benchmark::State& state)
{
    const MemoryList* list = YearList();
    if (!list) {
        state.SkipWithError("book not filled");
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.xlsx"));
    const QMap<int, int> amounts{{4, 0}};
    for (auto _ : state) {
        QString error;
        if (!WriteListWorkbook(*list, QStringLiteral("2015년 거래"), &amounts, path, &error))
            state.SkipWithError("workbook not written");
    }
    state.counters["rows"] = list->GetItemCount();
    state.counters["kB"] = static_cast<double>(QFileInfo(path).size()) / 1024;
}
BENCHMARK(BM_ExportListToWorkbook)->Unit(benchmark::kMillisecond);
}
