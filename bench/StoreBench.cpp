// Figures for the book's store: 100,000 transactions entered through ExecuteSQL in one unit, a
// month's transaction list and a year's sum over them, and the cost of reading a statement
// against the cost of running it.
#include "store/CADODatabase.h"
#include "store/CADORecordset.h"
#include "store/CTransactionGuard.h"
#include "store/DataHelpers.h"
#include "store/JetTranslator.h"
#include "store/QueryRunners.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
// Spread over the 3650 dates of InsertStatement this makes 27 full rounds and 1450 left over: the
// first 1450 dates get 28 transactions each, the later ones 27.
constexpr int kTransactions = 100000;

// The Book constructor runs these in order. The view comes after t_item because it joins that
// table with itself through it_highkey; a row whose it_highkey matches no it_key does not appear
// in it.
const char* const kTables[] = {
    "create table t_transfer ( t_key  integer identity primary key, t_date  date,  t_low integer, t_memo    varchar(255), "
    "t_from\tinteger, t_to\t\tinteger, t_money\tcurrency, t_type\tinteger, t_ttype\tinteger,t_halbu   integer, "
    "t_halburate varchar(10), t_fee currency, t_card bit)",
    "create table t_item (it_key integer identity primary key, it_highkey integer, it_isincome integer, it_order integer, "
    "it_flag integer, it_name varchar(100), it_use integer, it_prop integer default -1, it_memo varchar(250))",
    "create table t_account (a_key integer identity primary key, a_kind integer, a_name varchar(50), a_money currency)",
    "create view itemview as  select high_t.it_key as highkey, low_t.it_key as lowkey,  high_t.it_name as highname, "
    "low_t.it_name as lowname, high_t.it_order as highorder, low_t.it_order as loworder, high_t.it_isincome as income, "
    "low_t.it_use as lowuse, low_t.it_memo as lowmemo from t_item as high_t, t_item as low_t where low_t.it_key<>-1 and "
    "low_t.it_highkey=high_t.it_key ",
};

// The insert as the transaction store composes it; dates spread over ten years.
QString InsertStatement(int i)
{
    // For i = 12345 the day is 1395, which gives 2020-10-27. The highest day, 3649, gives
    // 2026-12-29.
    const int day = i % 3650;
    const QDate date = QDate(2017, 1, 1).addDays(day);
    // Each arg call fills the lowest-numbered marker still left, so the calls must keep the order
    // of the values. The memo has its own number filled in beforehand and so brings no marker for
    // a later call to replace. It passes through EscapedQuote because its apostrophe would
    // otherwise end the quoted text.
    return QStringLiteral("insert into t_transfer (t_date,  t_low, t_memo, t_from, t_to, t_money, t_type, t_ttype, t_halbu, "
                          "t_halburate, t_fee, t_card) values (%1,  %2, '%3', %4, %5, %6, %7, %8, %9, '', %10, %11)")
        .arg(DateToSql(date.year(), date.month(), date.day()))
        .arg(2 + i % 10)
        .arg(EscapedQuote(QStringLiteral("점심 식사 it's #%1").arg(i)))
        .arg(1 + i % 3)
        .arg(-1)
        .arg(DoubleToStr(1000 + (i % 977) * 10.5))
        .arg(i % 7 == 0 ? 0 : 1)
        .arg(1 + i % 8)
        .arg(0)
        .arg(DoubleToStr(0))
        .arg(i % 5 == 0 ? QStringLiteral("true") : QStringLiteral("false"));
}

// One encrypted book in a temporary folder, open in g_db.
class Book
{
public:
    Book()
    {
        const QString path = m_dir.path() + QStringLiteral("/bench.mdb");
        CreateDatabaseFile(path);
        g_db.Open(QStringLiteral("Data Source=\"%1\";Mode=Share Deny Read|Share Deny Write").arg(path));
        m_ok = g_db.Execute(QStringLiteral("ALTER Database Password `bench-pass` ``"));
        for (const char* statement : kTables)
            m_ok = m_ok && g_db.Execute(QString::fromUtf8(statement));
        for (int i = 0; i < 10; ++i) {
            // The first two rows get -1 as parent, the other eight point to key 1 or 2. For i = 5
            // the row gets it_highkey 2, it_order 5 and a name ending in 5, as one arg call fills
            // both %2 markers.
            m_ok = m_ok && g_db.Execute(QStringLiteral("insert into t_item (it_highkey, it_isincome, it_order, it_name) values (%1, 1, %2, '분류%2')")
                                            .arg(i < 2 ? -1 : 1 + i % 2)
                                            .arg(i));
        }
        for (int i = 0; i < 3; ++i)
            m_ok = m_ok && g_db.Execute(QStringLiteral("insert into t_account (a_kind, a_name, a_money) values (1, '통장%1', 0)").arg(i));
    }
    // The body runs before m_dir is destroyed, so the database is closed by the time its folder is
    // removed.
    ~Book() { g_db.Close(); }
    bool Ok() const { return m_ok; }

    bool Fill()
    {
        // One guard spans the whole loop. A failed insert returns before Commit, so the unit then
        // ends uncommitted.
        CTransactionGuard guard;
        for (int i = 0; i < kTransactions; ++i) {
            if (!ExecuteSQL(InsertStatement(i)))
                return false;
        }
        return guard.Commit();
    }

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
};

// Filled on first use and kept until the program ends, so the benchmarks that call it share one
// fill. It relies on g_db staying open on this book: another Book made or destroyed meanwhile
// would open or close the same g_db.
Book& FilledBook()
{
    static std::unique_ptr<Book> book;
    if (!book) {
        book = std::make_unique<Book>();
        book->Fill();
    }
    return *book;
}

void BM_Insert100000InOneUnit(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto book = std::make_unique<Book>();
        state.ResumeTiming();
        if (!book->Ok() || !book->Fill())
            state.SkipWithError("insert failed");
        state.PauseTiming();
        // Destroyed by hand while the clock is stopped; left to the end of the loop body, closing
        // the book and removing its folder would be timed.
        book.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTransactions);
}
BENCHMARK(BM_Insert100000InOneUnit)->Unit(benchmark::kMillisecond)->Iterations(3);

// The list of one month with its category and account names, every field read as text.
void BM_MonthList(benchmark::State& state)
{
    FilledBook();
    const QString sql = QStringLiteral(
        "select t3.* , a_name as toname from (select t2.* , a_name as fromname  from ( select t1.*, highname, lowname, highkey "
        "from  ( select t_type, t_low, t_money, t_ttype, t_memo, t_key, t_card, t_date , t_from, t_to from t_transfer where "
        "t_date >=%1 and t_date<=%2  ) as t1 left outer join itemview on t1.t_low = itemview.lowkey ) t2 left "
        "outer join t_account on t2.t_from = t_account.a_key ) as t3 left outer join t_account on t3.t_to = "
        "t_account.a_key  order by t_date, t_key")
                            .arg(DateToSql(2025, 3, 1), DateToSql(2025, 3, 31));
    int rows = 0;
    for (auto _ : state) {
        CADORecordset rs;
        if (!rs.Open(sql)) {
            state.SkipWithError("query failed");
            break;
        }
        // March 2025 is days 2981 to 3011 of InsertStatement's range, all past the first 1450, so
        // the fill puts 31 * 27 = 837 transactions in the month.
        rows = rs.GetRecordCount();
        QString text;
        for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
            for (int i = 0; i < rs.GetFieldCount(); ++i)
                rs.GetFieldValue(i, text);
        }
        benchmark::DoNotOptimize(text);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_MonthList)->Unit(benchmark::kMillisecond);

void BM_YearSum(benchmark::State& state)
{
    FilledBook();
    // Of the 365 * 27 = 9855 transactions filled in for 2025, those whose i is divisible by 7 have
    // t_type 0 and stay out of the sum.
    const QString sql = QStringLiteral("select sum(t_money) from t_transfer where t_type=1 and t_date>=%1 and t_date<=%2")
                            .arg(DateToSql(2025, 1, 1), DateToSql(2025, 12, 31));
    QString sum;
    for (auto _ : state) {
        if (!SelectValue(sql, sum)) {
            state.SkipWithError("query failed");
            break;
        }
    }
    state.SetLabel(sum.toStdString());
}
BENCHMARK(BM_YearSum)->Unit(benchmark::kMillisecond);

// Reading a typical statement against running it (one insert inside an open unit).
void BM_TranslateInsert(benchmark::State& state)
{
    // The same i as in BM_ExecuteInsert, so both figures are for one statement; its money is 1000
    // + 621 * 10.5 = 7520.5.
    const QString sql = InsertStatement(12345);
    for (auto _ : state)
        benchmark::DoNotOptimize(JetTranslator::Translate(sql));
}
BENCHMARK(BM_TranslateInsert)->Unit(benchmark::kMicrosecond);

void BM_ExecuteInsert(benchmark::State& state)
{
    FilledBook();
    const QString sql = InsertStatement(12345);
    // Opened before the loop, so beginning the unit is not timed, and not committed afterwards.
    // The statement names no t_key, so running the same text again adds another row instead of
    // repeating a key.
    CTransactionGuard guard;
    for (auto _ : state)
        ExecuteSQL(sql);
}
BENCHMARK(BM_ExecuteInsert)->Unit(benchmark::kMicrosecond);

void BM_TranslateListQuery(benchmark::State& state)
{
    // The query of BM_MonthList with its dates written out and two more conditions, so that date
    // and boolean literals both have to be translated.
    const QString sql = QStringLiteral(
        "select t3.* , a_name as toname from (select t2.* , a_name as fromname  from ( select t1.*, highname, lowname, highkey "
        "from  ( select t_type, t_low, t_money, t_ttype, t_memo, t_key, t_card, t_date , t_from, t_to from t_transfer where "
        "t_date >=#3/1/2025# and t_date<=#3/31/2025# and t_type=1 and t_card=true ) as t1 left outer join itemview on t1.t_low = "
        "itemview.lowkey ) t2 left outer join t_account on t2.t_from = t_account.a_key ) as t3 left outer join t_account on "
        "t3.t_to = t_account.a_key  order by t_date, t_key");
    for (auto _ : state)
        benchmark::DoNotOptimize(JetTranslator::Translate(sql));
}
BENCHMARK(BM_TranslateListQuery)->Unit(benchmark::kMicrosecond);
}
