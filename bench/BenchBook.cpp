/*
 * Fills books for the benchmarks with the same rows on every run, since each value follows from
 * the row's index. OpenBenchBook makes a bare book with chosen tables, while BenchBook creates a
 * user's book and adds categories, accounts, transactions and memos to it. The first failed step
 * makes the later ones be skipped, and the result is read through Ok. Both work on the global g_db
 * and the process's home variable, so one book can be in use at a time.
 */
#include "bench/BenchBook.h"

#include "store/CADODatabase.h"
#include "store/CTransactionGuard.h"
#include "store/DataHelpers.h"
#include "store/QueryRunners.h"

#include <QDate>

namespace {
constexpr int kTransactions = BenchBook::kTransactions;
const QDate kFirstDay(2005, 1, 1);
const QDate kLastDay(2024, 12, 31);

// Income, expenses of every attribute (a fifth by card) and transfers, spread evenly over the days.
QString InsertStatement(int i)
{
    // Both end days count, which makes 7305 days. Row 13 still falls on the first day, row 14 on
    // the second and row 99999 on the last.
    const int span = static_cast<int>(kFirstDay.daysTo(kLastDay)) + 1;
    const QDate date = kFirstDay.addDays(static_cast<qint64>(i) * span / kTransactions);
    // Of every ten rows one is income, one a transfer and eight are expenses. A transfer's two
    // accounts always differ: row 11 goes from account 3 to account 1.
    const int kind = i % 10;
    const int type = kind == 0 ? 0 : kind == 1 ? 2 : 1;
    static const int expenseAttributes[] = {2, 3, 4, 7, 8};
    const int ttype = type == 0 ? i % 2 : type == 2 ? 5 + i % 2 : expenseAttributes[i % 5];
    return QStringLiteral("insert into t_transfer (t_date,  t_low, t_memo, t_from, t_to, t_money, t_type, t_ttype, t_halbu, "
                          "t_halburate, t_fee, t_card) values (%1,  %2, '%3', %4, %5, %6, %7, %8, 0, '', 0, %9)")
        .arg(DateToSql(date.year(), date.month(), date.day()))
        .arg(i % 13 == 0 ? -1 : 3 + i % 8)
        .arg(EscapedQuote(QStringLiteral("점심 식사 it's #%1").arg(i)))
        .arg(type == 0 ? -1 : 1 + i % 3)
        .arg(type == 1 ? -1 : 1 + (i + 1) % 3)
        .arg(DoubleToStr(1000 + (i % 977) * 10.5))
        .arg(type)
        .arg(ttype)
        .arg(type == 1 && i % 5 == 0 ? QStringLiteral("true") : QStringLiteral("false"));
}
}

bool OpenBenchBook(const QTemporaryDir& dir, std::initializer_list<SchemaObject> tables)
{
    qputenv("PENNYWELL_HOME", dir.path().toUtf8());
    const QString path = dir.path() + QStringLiteral("/bench.mdb");
    bool ok = CreateDatabaseFile(path)
        && g_db.Open(QStringLiteral("Data Source=\"%1\";Mode=Share Deny Read|Share Deny Write").arg(path))
        && g_db.Execute(QStringLiteral("ALTER Database Password `bench-pass` ``"));
    for (SchemaObject table : tables)
        ok = ok && g_db.Execute(SchemaStatement(table));
    return ok;
}

BenchBook::BenchBook()
{
    qputenv("PENNYWELL_HOME", m_dir.path().toUtf8());
    // The whole schema, as the login finds it, without the default categories.
    UserDBHooks::importDefaultCodes = nullptr;
    m_ok = CreateUserDB(QString::fromLatin1(kUser), QString::fromLatin1(kPassword));
    CTransactionGuard guard;
    // The first two categories are top ones and the rest hang under key 1 or 2. The transactions
    // name categories 3 to 10 and accounts 1 to 3, which relies on keys counting up from 1 in
    // fresh tables.
    for (int i = 0; i < 10; ++i)
        m_ok = m_ok && ExecuteSQL(QStringLiteral("insert into t_item (it_highkey, it_isincome, it_order, it_name) values (%1, 0, %2, '분류%2')")
                                      .arg(i < 2 ? -1 : 1 + i % 2)
                                      .arg(i));
    for (int i = 0; i < 3; ++i)
        m_ok = m_ok && ExecuteSQL(QStringLiteral("insert into t_account (a_kind, a_name, a_money) values (1, '통장%1', 0)").arg(i));
    for (int i = 0; m_ok && i < kTransactions; ++i)
        m_ok = ExecuteSQL(InsertStatement(i));
    // A memo on every third day.
    for (QDate day = kFirstDay; m_ok && day <= kLastDay; day = day.addDays(3))
        m_ok = ExecuteSQL(QStringLiteral("insert into t_memo (tdate, title, tmemo) values(%1, ?, ?)")
                              .arg(DateToSql(day.year(), day.month(), day.day())),
                          {QStringLiteral("메모 it's %1").arg(day.day()), QStringLiteral("본문")});
    // Commits only when every insert succeeded; a failed commit also leaves Ok false.
    m_ok = m_ok && guard.Commit();
}

BenchBook::~BenchBook()
{
    // Runs before m_dir is destroyed, so the book is closed by the time its folder is removed.
    g_db.Close();
}
