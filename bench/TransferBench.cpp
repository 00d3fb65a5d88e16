// Bookings through the transaction store: 100,000 incomes, expenses and transfers, each with its
// balance changes, into a new book; once with each booking its own unit (as the entry dialog
// books) and once inside one outer unit (as a batch entry could).
#include "store/AccountStore.h"
#include "store/CADODatabase.h"
#include "store/CTransactionGuard.h"
#include "store/TransferStore.h"
#include "store/UserDB.h"

#include <QTemporaryDir>
#include <array>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
constexpr int kTransactions = 100000;

// A new encrypted book with the full schema and one account of each kind a booking may use.
class Book
{
public:
    Book()
    {
        // Set before the store is used, so code that reads the variable from here on gets the
        // temporary folder.
        qputenv("PENNYWELL_HOME", m_dir.path().toUtf8());
        const QString path = m_dir.path() + QStringLiteral("/bench.mdb");
        // From here to the account link each step runs only if those before it succeeded, so Ok()
        // is true only for a complete book.
        m_ok = CreateDatabaseFile(path)
            && g_db.Open(QStringLiteral("Data Source=\"%1\";Mode=Share Deny Read|Share Deny Write").arg(path))
            && g_db.Execute(QStringLiteral("ALTER Database Password `bench-pass` ``"));
        // The cast turns 0 to SchemaCount - 1 into schema objects, so the enumerators must stay
        // contiguous from 0 and in an order in which they can be created.
        for (int i = 0; m_ok && i < SchemaCount; ++i)
            m_ok = g_db.Execute(SchemaStatement(static_cast<SchemaObject>(i)));
        // Matched by index with m_accounts, so both need the same length. Positions 2 and 3 must
        // remain the check card and the bank account, which SetCheckLink joins below.
        const int types[] = {AccType::General, AccType::CreditCard, AccType::CheckCard, AccType::BankAccount, AccType::General};
        for (std::size_t i = 0; m_ok && i < m_accounts.size(); ++i) {
            int kind = -1;
            _tagAccount account;
            m_ok = InsertAccType(QStringLiteral("종류%1").arg(i), types[i], static_cast<int>(i), &kind);
            account.kind = kind;
            account.name = QStringLiteral("계정%1").arg(i);
            account.money = 1000000;
            account.valuemoney = i == 4 ? 1500000 : 0;  // the last one has a valuation
            m_ok = m_ok && InsertAccount(&m_accounts[i], account);
        }
        m_ok = m_ok && SetCheckLink(m_accounts[2], m_accounts[3]);
    }
    ~Book() { g_db.Close(); }

    bool Book100000()
    {
        for (int i = 0; i < kTransactions; ++i) {
            _tagTransfer t;
            // For i = 12345 the date is 2022-10-26. The day stops at 28, so it exists in every
            // month.
            t.year = 2017 + i % 10;
            t.month = 1 + i % 12;
            t.day = 1 + i % 28;
            t.type = i % 3;
            t.ttype = t.type == TransType::Income ? 0 : t.type == TransType::Expense ? 2 : 5;
            t.low = 2 + i % 10;
            t.memo = QStringLiteral("점심 식사 it's #%1").arg(i);
            t.money = 1000 + (i % 977) * 10.5;
            t.fee = t.type == TransType::Transfer ? 500 : 0;
            if (t.type != TransType::Income)
                t.from = m_accounts[static_cast<std::size_t>(i % 5)];
            // A transfer gets both accounts. The indexes i % 5 and (i + 2) % 5 never coincide (4
            // goes with 1), so no transfer runs from an account to itself.
            if (t.type != TransType::Expense)
                t.to = m_accounts[static_cast<std::size_t>((i + 2) % 5)];
            if (!InsertTransfer(t))
                return false;
        }
        return true;
    }

    bool Ok() const { return m_ok; }

private:
    QTemporaryDir m_dir;
    std::array<int, 5> m_accounts{};
    bool m_ok = false;
};

void Run(benchmark::State& state, bool oneUnit)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto book = std::make_unique<Book>();
        if (!book->Ok()) {
            state.SkipWithError("book not created");
            break;
        }
        state.ResumeTiming();
        bool ok = false;
        if (oneUnit) {
            // Commit is reached only when every booking succeeded. The guard ends with this block,
            // before the book is closed below.
            CTransactionGuard guard;
            ok = book->Book100000() && guard.Commit();
        } else {
            ok = book->Book100000();
        }
        if (!ok) {
            state.SkipWithError("booking failed");
            break;
        }
        state.PauseTiming();
        book.reset();
        state.ResumeTiming();
    }
    // kIsRate divides the total by the measured time: one iteration that takes 50 seconds shows
    // 2000 per second.
    state.counters["inserts_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kTransactions, benchmark::Counter::kIsRate);
}

void BM_InsertTransfer100000EachItsOwnUnit(benchmark::State& state)
{
    Run(state, false);
}
// UseRealTime bases the rate on wall-clock time, so waiting for the disk counts too. One iteration
// is enough because it already makes 100,000 bookings.
BENCHMARK(BM_InsertTransfer100000EachItsOwnUnit)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_InsertTransfer100000InOneUnit(benchmark::State& state)
{
    Run(state, true);
}
BENCHMARK(BM_InsertTransfer100000InOneUnit)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
}
