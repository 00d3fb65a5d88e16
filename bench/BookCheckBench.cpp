// Figures for the check of a book at login (and before the exit backup) on a book of 100,000
// transactions over 20 years: the open alone, the open with the quick check of its structure that
// the login runs before anything else, and the whole login, all from the file on the disk.
#include "bench/BenchBook.h"
#include "platform/FileOps.h"
#include "store/CADODatabase.h"
#include "store/DateIndexes.h"
#include "store/UserDB.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {
BenchBook* Book(benchmark::State& state)
{
    static std::unique_ptr<BenchBook> book = [] {
        auto made = std::make_unique<BenchBook>();
        // As a user's book is after its first login.
        if (made->Ok() && !EnsureDateIndexes())
            return std::unique_ptr<BenchBook>();
        return made;
    }();
    if (!book || !book->Ok()) {
        state.SkipWithError("book not filled");
        return nullptr;
    }
    return book.get();
}

void Reopen(benchmark::State& state, bool check)
{
    if (!Book(state))
        return;
    state.SetLabel(QStringLiteral("%1 KiB").arg(FileOps::FileSize(g_db.GetFilePath()) / 1024).toStdString());
    for (auto _ : state) {
        g_db.Close();
        if (!g_db.Open() || (check && !g_db.CheckStructure())) {
            state.SkipWithError("book not opened or not sound");
            return;
        }
    }
}

void BM_OpenBook(benchmark::State& state)
{
    Reopen(state, false);
}
BENCHMARK(BM_OpenBook)->Unit(benchmark::kMillisecond);

void BM_OpenAndCheckBook(benchmark::State& state)
{
    Reopen(state, true);
}
BENCHMARK(BM_OpenAndCheckBook)->Unit(benchmark::kMillisecond);

// The login of the book's user: the open, the check, the schema and the indexes looked at.
void BM_Login(benchmark::State& state)
{
    if (!Book(state))
        return;
    for (auto _ : state) {
        g_db.Close();
        if (!OpenUserDB(QString::fromLatin1(BenchBook::kUser), QString::fromLatin1(BenchBook::kPassword))) {
            state.SkipWithError("login failed");
            return;
        }
    }
}
BENCHMARK(BM_Login)->Unit(benchmark::kMillisecond);
}
