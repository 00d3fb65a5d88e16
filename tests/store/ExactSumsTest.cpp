#include "platform/Clock.h"
#include "store/AccountStore.h"
#include "store/BookSummary.h"
#include "store/CategoryReports.h"
#include "store/CategoryStore.h"
#include "store/DataHelpers.h"
#include "store/MonthData.h"
#include "store/QueryRunners.h"
#include "store/StatementReports.h"
#include "store/TransSearch.h"
#include "tests/store/MasterDataBuilders.h"
#include "tests/store/ReportBook.h"
#include "tests/support/MemoryList.h"

#include <array>

using namespace master_data;

namespace {
// Amounts past what a double adds exactly: each kept as the book keeps it, their sum shown.
struct SumCase {
    const char* name;
    QList<const char*> amounts;
    const char* shown;
};

void PrintTo(const SumCase& c, std::ostream* out)
{
    *out << c.name;
}

const SumCase kSums[] = {
    {"eleven_of_15_digits", QList<const char*>(11, "999999999999999"), "10,999,999,999,999,989"},
    {"eleven_of_15_digits_with_decimals", QList<const char*>(11, "99999999999.9999"), "1,099,999,999,999.9989"},
    {"ten_digits_and_a_decimal", {"8000000000.1", "8000000000.1"}, "16,000,000,000.2"},
    {"ten_digits_and_four_decimals", {"8000000000.0001", "1234567890.1234"}, "9,234,567,890.1235"},
    {"past_fifteen_digits_with_decimals", {"99999999999.9999", "99999999999.9999", "99999999999.9999", "0.0003"}, "300,000,000,000"},
};

Money Amount(const char* text)
{
    return *Money::Parse(QString::fromLatin1(text));
}

// The cell of the row whose column 0 reads label.
QString CellOf(const MemoryList& list, const QString& label, int column)
{
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (list.GetItemText(row, 0) == label)
            return list.GetItemText(row, column);
    return QStringLiteral("(no row %1)").arg(label);
}

// The nine columns of list mode.
MemoryList TransactionList()
{
    MemoryList list;
    for (int i = 0; i < 9; ++i)
        list.InsertColumn(i, QString(), IListControl::AlignLeft, 50);
    return list;
}

class ExactSums : public MasterDataTest, public ::testing::WithParamInterface<SumCase>
{
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        Clock::SetFixed(QDateTime(QDate(2024, 9, 15), QTime(10, 0)));
        const int pay = Major(ItemKind::Income, QStringLiteral("급여"), 1);
        salary = Minor(pay, ItemKind::Income, QStringLiteral("월급"), 1);
        bank = Kind(QStringLiteral("은행"), AccType::BankAccount);
    }

    int salary = -1;
    int bank = -1;
};

// Every amount an income of September and the balance of an account of its own: the list mode's
// total, the category report, the accounts' totals, the balance sheet and the status bar show the
// exact sum.
TEST_P(ExactSums, EveryPlaceShowsTheExactSum)
{
    const SumCase& c = GetParam();
    Money exact;
    for (const char* text : c.amounts) {
        exact += Amount(text);
        report_book::Transaction(QDate(2024, 9, 10), salary, 0, Amount(text).ToDouble(), 0);
        report_book::AccountRow(bank, QStringLiteral("계좌"), Amount(text).ToDouble());
    }
    const QString shown = QString::fromLatin1(c.shown);
    ASSERT_EQ(FormatMoney(exact), shown);

    MemoryList transactions = TransactionList();
    std::array<Money, TotalCount> totals{};
    ASSERT_TRUE(FillTransList(2024, 9, 1, 2024, 9, 30, TransFilterAll, QString(), &transactions, totals.data(), 0));
    EXPECT_EQ(totals[TotalIncome], exact);

    MemoryList report;
    ASSERT_TRUE(ReportCategorySums(2024, 9, 1, 2024, 9, 30, 0, false, &report));
    EXPECT_EQ(report.GetItemText(0, 1), shown);
    ASSERT_TRUE(ReportMonthlyAttr(2024, &report));
    EXPECT_EQ(CellOf(report, QStringLiteral("수입"), 9), shown);

    QString capital, debt, valuation, longTerm, real;
    GetAccountTotals(capital, debt, valuation, longTerm, real);
    EXPECT_EQ(capital, QStringLiteral("자본: ") + shown);
    EXPECT_EQ(real, QStringLiteral("실질: ") + shown);
    ASSERT_TRUE(ReportBalanceSheet(&report));
    EXPECT_EQ(CellOf(report, QStringLiteral("자산합계"), 2), shown);

    QString status;
    GetPeriodSummary(status);
    EXPECT_EQ(status, QStringLiteral("9/1~9/30 수입(%1) 지출(0) 고정외지출(0)").arg(shown));

    MonthData month;
    ASSERT_TRUE(LoadMonthData(2024, 9, &month));
    EXPECT_EQ(month.m_strTotals[5], shown);
    EXPECT_EQ(month.m_days[10].income, exact);
}

INSTANTIATE_TEST_SUITE_P(Amounts, ExactSums, ::testing::ValuesIn(kSums),
                         [](const ::testing::TestParamInfo<SumCase>& param) { return std::string(param.param.name); });

// The engine's sum: whole numbers stay whole (past 64 bits as their text), a sum of more digits
// than a double keeps comes as its exact text, and nothing summed is null.
TEST_F(MasterDataTest, SqlSumIsExact)
{
    ASSERT_TRUE(book_fixture::Run({QStringLiteral("create table sums (g integer, v currency)"),
                                   QStringLiteral("insert into sums values (1, 9223372036854775807), (1, 1)"),
                                   QStringLiteral("insert into sums values (2, 0.1), (2, 0.2), (2, null)"),
                                   QStringLiteral("insert into sums values (3, 999999999999999), (3, 0.5)"),
                                   QStringLiteral("insert into sums values (4, null)")}));
    EXPECT_EQ(book_fixture::Rows(QStringLiteral("select g, typeof(sum(v)), sum(v) from sums group by g")),
              QStringLiteral("1|text|9223372036854775808\n2|real|0.3\n3|text|999999999999999.5\n4|null|"));
}

// A book of an earlier build may hold amounts off the rule (123456789012345 kept as
// 123456789012345.015625, which reads 123456789012345.02): they are shown and summed by the one
// rule, and left as stored.
TEST_F(ExactSums, AmountsOffTheRuleAreShownByTheOneRuleAndLeftAsStored)
{
    const QString offRule = QStringLiteral("123456789012345.015625");
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(ExecuteSQL(QStringLiteral("insert into t_transfer (t_date, t_low, t_money, t_type, t_ttype, t_from, t_to) "
                                              "values ('2024-09-10', %1, %2, 0, 0, -1, -1)")
                                   .arg(salary)
                                   .arg(offRule)));
    report_book::AccountRow(bank, QStringLiteral("계좌"), offRule.toDouble());

    MemoryList transactions = TransactionList();
    std::array<Money, TotalCount> totals{};
    ASSERT_TRUE(FillTransList(2024, 9, 1, 2024, 9, 30, TransFilterAll, QString(), &transactions, totals.data(), 0));
    EXPECT_EQ(transactions.GetItemText(0, 4), QStringLiteral("123,456,789,012,345.02"));
    EXPECT_EQ(FormatMoney(totals[TotalIncome]), QStringLiteral("246,913,578,024,690.04"));
    QString status;
    GetPeriodSummary(status);
    EXPECT_EQ(status, QStringLiteral("9/1~9/30 수입(246,913,578,024,690.04) 지출(0) 고정외지출(0)"));
    QList<AccountChoice> accounts;
    ASSERT_TRUE(ReadAccountChoices(accounts));
    ASSERT_EQ(accounts.size(), 1);
    EXPECT_EQ(FormatMoney(accounts[0].money), QStringLiteral("123,456,789,012,345.02"));

    EXPECT_EQ(book_fixture::Rows(QStringLiteral("select count(*) from t_transfer where t_money = %1 union all "
                                                "select count(*) from t_account where a_money = %1")
                                     .arg(offRule)),
              QStringLiteral("2\n1"));
}
}
