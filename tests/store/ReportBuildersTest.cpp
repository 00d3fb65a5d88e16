/*
 * Checks the report builders, account totals, period summary and list helpers, with a list held in
 * memory standing in for the screen. The parameterised cases run a builder over the two-year book
 * and compare the whole list with a reference file. The other tests use that book, or small books
 * and lists of their own, and compare cells, return values and messages. The list helper tests are
 * plain TESTs and need no book. The basis day, the clock and the failure injection are shared
 * state, set before the call they are meant to affect.
 */
#include "platform/COption.h"
#include "platform/Clock.h"
#include "store/AccountStore.h"
#include "store/BookSummary.h"
#include "store/CategoryReports.h"
#include "store/CategoryStore.h"
#include "store/DataHelpers.h"
#include "store/QueryRunners.h"
#include "store/ReportLists.h"
#include "store/StatementReports.h"
#include "tests/store/MasterDataBuilders.h"
#include "tests/store/ReportBook.h"
#include "tests/support/Golden.h"
#include "tests/support/MemoryList.h"
#include "tests/support/MessageBoxRecorder.h"

#include <array>
#include <functional>

using namespace master_data;

namespace {
constexpr ListColor kGrey = ListRgb(192, 192, 192);

using report_book::AccountRow;
using report_book::Transaction;

QDate D(int y, int m, int d)
{
    return QDate(y, m, d);
}

class ReportBookTest : public MasterDataTest
{
protected:
    void SetUp() override
    {
        // The base goes first, since FillTwoYearBook writes into a book that must already be open.
        MasterDataTest::SetUp();
        report_book::FillTwoYearBook();
    }
};

struct ReportCase {
    const char* name;  // also the reference file's name
    int basisDay;
    std::function<bool(IListControl*)> run;
    // What the builder must return. A false does not mean an empty list: the statement for
    // 2024-02-10 has income rows, yet returns false because it has no expense.
    bool result = true;
};

// gtest finds this by argument-dependent lookup when it prints a parameter, so it has to stay in
// the namespace of ReportCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const ReportCase& report, std::ostream* out)
{
    *out << report.name;
}

class ReportGoldenTest : public ReportBookTest, public ::testing::WithParamInterface<ReportCase>
{
};

TEST_P(ReportGoldenTest, MatchesReference)
{
    const ReportCase& report = GetParam();
    // The option is global, so each case sets its own day instead of running with the one the case
    // before it left.
    g_optBasisDay.SetInt(report.basisDay);
    MemoryList list;
    // Leftovers of an earlier report must not survive.
    list.InsertColumn(0, QStringLiteral("old"), IListControl::AlignLeft, 10);
    list.InsertItem(0, QStringLiteral("old row"));
    list.SetRowColor(0, ListRgb(1, 2, 3));
    EXPECT_EQ(report.run(&list), report.result);
    // The case name picks the file, so sums_one_day is compared with reports/sums_one_day.txt.
    // Renaming a case means renaming its reference too.
    EXPECT_TRUE(MatchesGolden(QStringLiteral(PW_STORE_TEST_DATA "/reports/%1.txt").arg(QString::fromUtf8(report.name)), list.Dump()));
}

// The number before the flag is the transaction type, 0 for income and 1 for expense. Mind the
// flag itself: true groups by minor in ReportCategorySums but by major in ReportCategoryByMonth.
// Periods include both end days, which is why a single day such as 2023-12-31 to 2023-12-31 finds
// rows.
const ReportCase kReports[] = {
    {"sums_expense_by_major_2023_2024", 1, [](IListControl* l) { return ReportCategorySums(2023, 1, 1, 2024, 12, 31, 1, false, l); }},
    {"sums_expense_by_minor_2023_2024", 1, [](IListControl* l) { return ReportCategorySums(2023, 1, 1, 2024, 12, 31, 1, true, l); }},
    {"sums_income_by_major_2024", 1, [](IListControl* l) { return ReportCategorySums(2024, 1, 1, 2024, 12, 31, 0, false, l); }},
    {"sums_one_day", 1, [](IListControl* l) { return ReportCategorySums(2023, 12, 31, 2023, 12, 31, 1, true, l); }},
    {"by_month_expense_major_2024", 1, [](IListControl* l) { return ReportCategoryByMonth(2024, 1, true, l); }},
    {"by_month_expense_minor_2024", 1, [](IListControl* l) { return ReportCategoryByMonth(2024, 1, false, l); }},
    {"by_month_income_minor_2024", 1, [](IListControl* l) { return ReportCategoryByMonth(2024, 0, false, l); }},
    {"by_month_expense_major_2023_basis25", 25, [](IListControl* l) { return ReportCategoryByMonth(2023, 1, true, l); }},
    {"monthly_attr_2024", 1, [](IListControl* l) { return ReportMonthlyAttr(2024, l); }},
    {"balance_sheet", 1, [](IListControl* l) { return ReportBalanceSheet(l); }},
    {"income_statement_2023_2024", 1, [](IListControl* l) { return ReportIncomeStatement(2023, 1, 1, 2024, 12, 31, l); }},
    {"expense_by_attr_2023_2024", 1, [](IListControl* l) { return ReportExpenseByAttr(2023, 1, 1, 2024, 12, 31, l); }},
    {"category_totals_2023_2024", 1, [](IListControl* l) { return ReportCategoryTotals(2023, 1, 1, 2024, 12, 31, l); }},
    {"attr_category_totals_2023_2024", 1, [](IListControl* l) { return ReportAttrCategoryTotals(2023, 1, 1, 2024, 12, 31, l); }},
    // March 2024 has expenses but no income: the expense side starts at the top.
    {"income_statement_no_income", 1, [](IListControl* l) { return ReportIncomeStatement(2024, 3, 1, 2024, 3, 31, l); }},
    // 2024-02-10 has income only: no totals row.
    {"income_statement_no_expense", 1, [](IListControl* l) { return ReportIncomeStatement(2024, 2, 10, 2024, 2, 10, l); }, false},
};

// gtest takes only letters, digits and underscores in these names and wants each one once, so the
// case names must keep to that.
INSTANTIATE_TEST_SUITE_P(Reports, ReportGoldenTest, ::testing::ValuesIn(kReports),
                         [](const ::testing::TestParamInfo<ReportCase>& param) { return std::string(param.param.name); });

// The cell of the row whose column-0 text is label.
QString CellOf(const MemoryList& list, const QString& label, int column, int labelColumn = 0)
{
    // The first match wins. A balance sheet has labels on two sides, so for the right side the
    // caller passes labelColumn 4 and reads the amount from column 6.
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (list.GetItemText(row, labelColumn) == label)
            return list.GetItemText(row, column);
    // Names the missing label instead of returning an empty string, which an existing cell could
    // hold as well.
    return QStringLiteral("(no row %1)").arg(label);
}

TEST_F(ReportBookTest, BalanceSheetAgreesWithAccountTotals)
{
    QString capital, debt, valuation, longTerm, real;
    GetAccountTotals(capital, debt, valuation, longTerm, real);
    // Valuation takes the stock at 1,200,000 instead of 1,000,000: 4,420,000. Long-term adds the
    // additional 50,000 and 30,000 to that: 4,500,000. The last figure is valuation plus debt,
    // 4,420,000 - 5,300,000 = -880,000.
    EXPECT_EQ(QStringList({capital, debt, valuation, longTerm, real}),
              QStringList({QStringLiteral("자본: 4,220,000"), QStringLiteral("부채: -5,300,000"), QStringLiteral("평가: 4,420,000"),
                           QStringLiteral("장기: 4,500,000"), QStringLiteral("실질: -880,000")}));

    MemoryList sheet;
    ASSERT_TRUE(ReportBalanceSheet(&sheet));
    // Cuts the label off at the first space: "부채: -5,300,000" becomes "-5,300,000" before it is
    // read as a number.
    const auto amount = [](const QString& text) { return MoneyStrToDouble(text.mid(text.indexOf(QLatin1Char(' ')) + 1)); };
    // Assets are the long-term capital; liabilities the debt; net worth both together.
    EXPECT_EQ(MoneyStrToDouble(CellOf(sheet, QStringLiteral("자산합계"), 2)), amount(longTerm));
    // The sheet shows liabilities as a positive amount while the totals carry debt as a negative
    // one, hence the sign change.
    EXPECT_EQ(-MoneyStrToDouble(CellOf(sheet, QStringLiteral("부채합계"), 6, 4)), amount(debt));
    // This gives 4,500,000 - 5,300,000 = -800,000. It differs from the -880,000 of 실질 because that
    // one starts from the valuation, without the additional amounts.
    EXPECT_EQ(MoneyStrToDouble(CellOf(sheet, QStringLiteral("순자산"), 6, 4)), amount(longTerm) + amount(debt));
}

TEST_F(MasterDataTest, BalanceSheetWithoutAccountsShowsColumnsOnly)
{
    MemoryList sheet;
    // Having no accounts returns false, but the eight columns are set up all the same.
    EXPECT_FALSE(ReportBalanceSheet(&sheet));
    EXPECT_EQ(sheet.GetColumnCount(), 8);
    EXPECT_EQ(sheet.GetItemCount(), 0);
}

TEST_F(MasterDataTest, AccountTotals)
{
    struct Case {
        const char* name;
        QList<std::array<double, 3>> accounts;  // balance, valuation, additional amount
        std::array<const char*, 5> texts;
    };
    // In the last case the 50 is ignored because the account has a valuation, and the 70 because
    // its balance is negative. Long-term therefore stays at 200, and 실질 is 200 - 10 = 190.
    const Case cases[] = {
        {"none", {}, {"자본: 0", "부채: 0", "평가: 0", "장기: 0", "실질: 0"}},
        {"credit and debit", {{500000, 0, 0}, {-200000, 0, 0}}, {"자본: 500,000", "부채: -200,000", "평가: 500,000", "장기: 500,000", "실질: 300,000"}},
        {"valuation replaces balance", {{1000000, 1200000, 0}}, {"자본: 1,000,000", "부채: 0", "평가: 1,200,000", "장기: 1,200,000", "실질: 1,200,000"}},
        {"additional amount only long-term", {{0, 0, 50000}}, {"자본: 0", "부채: 0", "평가: 0", "장기: 50,000", "실질: 0"}},
        {"additional amount beside valuation ignored", {{100, 200, 50}, {-10, 0, 70}}, {"자본: 100", "부채: -10", "평가: 200", "장기: 200", "실질: 190"}},
    };
    const int kind = Kind(QStringLiteral("은행"), AccType::BankAccount);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case counts only its own accounts. The account kind is made once before the loop
        // and survives this delete.
        ASSERT_TRUE(ExecuteSQL(QStringLiteral("delete from t_account")));
        for (const auto& a : c.accounts)
            AccountRow(kind, QStringLiteral("계좌"), a[0], a[1], a[2]);
        QString capital, debt, valuation, longTerm, real;
        GetAccountTotals(capital, debt, valuation, longTerm, real);
        QStringList expected;
        for (const char* text : c.texts)
            expected.append(QString::fromUtf8(text));
        EXPECT_EQ(QStringList({capital, debt, valuation, longTerm, real}), expected);
    }
}

TEST_F(MasterDataTest, PeriodSummaryCoversTheAccountingMonthOfToday)
{
    Clock::SetFixed(QDateTime(QDate(2024, 9, 15), QTime(10, 0)));
    QString text;
    GetPeriodSummary(text);
    // The end shown is the last day inside the month, 9/30, not the first day of the next one. An
    // empty book gives zeros, not a failure.
    EXPECT_EQ(text, QStringLiteral("9/1~9/30 수입(0) 지출(0) 고정외지출(0)"));

    // With day 25, 15 January belongs to the month that began on 25 December. The rows of 24
    // December and 25 January lie just outside it, so their 999 and 888 must not show up. Expenses
    // are 70,000 + 30,000 = 100,000, and the 30,000 with attribute 7 is left out of 고정외지출.
    g_optBasisDay.SetInt(25);
    Clock::SetFixed(QDateTime(QDate(2025, 1, 15), QTime(10, 0)));
    Transaction(D(2024, 12, 24), -1, 1, 999, 2);
    Transaction(D(2024, 12, 25), -1, 1, 70000, 2);
    Transaction(D(2025, 1, 1), -1, 0, 500000, 0);
    Transaction(D(2025, 1, 24), -1, 1, 30000, 7);
    Transaction(D(2025, 1, 25), -1, 1, 888, 2);
    GetPeriodSummary(text);
    EXPECT_EQ(text, QStringLiteral("12/25~1/24 수입(500,000) 지출(100,000) 고정외지출(70,000)"));

    // A sum that cannot be read is no 0: the summary stays as it was, for the caller to name why.
    MessageBoxRecorder boxes;
    const QString shown = text;
    // Only statements that exclude an attribute fail here, so one unreadable sum is enough to
    // reject the whole summary.
    g_db.SetFailureInjection([](const QString& statement) { return statement.contains(QStringLiteral("t_ttype<>")); });
    EXPECT_FALSE(GetPeriodSummary(text));
    g_db.SetFailureInjection({});
    EXPECT_EQ(text, shown);
    EXPECT_TRUE(boxes.Texts().isEmpty());
    EXPECT_EQ(SumReadFailureText(), QStringLiteral("합계를 읽지 못했습니다."));
}

TEST(ReportLists, MonthRangeFollowsTheAccountingMonth)
{
    struct Case {
        int year, month, basisDay;
        const char* start;
        const char* end;
    };
    // The end is the start of the following accounting month, so neighbouring months meet without
    // a gap or overlap: with day 31, January ends at #3/1/2024#, exactly where February starts.
    // The dates are written month first, between # signs.
    const Case cases[] = {
        {2024, 1, 1, "#1/1/2024#", "#2/1/2024#"},
        {2023, 12, 25, "#12/25/2023#", "#1/25/2024#"},  // December ends in January of the next year
        {2024, 1, 31, "#1/31/2024#", "#3/1/2024#"},    // February lacks day 31: it starts on 1 March
        {2024, 2, 31, "#3/1/2024#", "#3/31/2024#"},
        {2024, 1, 0, "#1/31/2024#", "#2/29/2024#"},     // 0: the last day of each month
    };
    for (const Case& c : cases) {
        QString start, end;
        MonthRangeSql(c.year, c.month, c.basisDay, start, end);
        EXPECT_EQ(start + QLatin1Char(' ') + end, QString::fromUtf8(c.start) + QLatin1Char(' ') + QString::fromUtf8(c.end))
            << c.year << "-" << c.month << " basis " << c.basisDay;
    }
}

TEST(ReportLists, SetListCellAppendsMissingRows)
{
    MemoryList list;
    list.InsertColumn(0, QStringLiteral("a"), IListControl::AlignLeft, 10);
    list.InsertColumn(1, QStringLiteral("b"), IListControl::AlignLeft, 10);
    list.InsertItem(0, QStringLiteral("r0"));
    list.InsertItem(1, QStringLiteral("r1"));
    // The list has rows 0 and 1, so rows 2 and 3 are added empty before row 4 takes the text.
    SetListCell(4, 1, QStringLiteral("x"), &list);
    EXPECT_EQ(list.AllRows(), QStringList({QStringLiteral("r0 | "), QStringLiteral("r1 | "), QStringLiteral(" | "), QStringLiteral(" | "),
                                           QStringLiteral(" | x")}));
}

TEST(ReportLists, RatioColumn)
{
    MemoryList list;
    for (int c = 0; c < 3; ++c)
        list.InsertColumn(c, QString::number(c), IListControl::AlignRight, 50);
    // 2,510 and 490 of 4,000 are the exact halves 62.75 and 12.25, which round up.
    const QStringList amounts = {QStringLiteral("1,000"), QString(), QStringLiteral("2,510"), QStringLiteral("490"), QStringLiteral("4,000")};
    for (int row = 0; row < amounts.size(); ++row) {
        list.InsertItem(row, QString());
        list.SetItemText(row, 1, amounts[row]);
    }
    // The colour is set on the amount cell. The ratio cell beside it must take it over, and a row
    // without a colour must not gain one.
    list.SetCellColor(2, 1, kGrey);

    // A total of zero cannot be divided by, so the ratio column stays blank.
    SetRatioColumn(&list, 1, Money());
    EXPECT_EQ(list.GetItemText(0, 2), QString());

    SetRatioColumn(&list, 1, Money::FromInteger(4000));
    // 1,000 of 4,000 is 25.0%. A row without an amount gets no ratio, and neither does the row
    // that equals the total, so no 100% appears.
    EXPECT_EQ(list.AllRows(), QStringList({QStringLiteral(" | 1,000 | 25.0%"), QStringLiteral(" |  | "), QStringLiteral(" | 2,510 | 62.8%"),
                                           QStringLiteral(" | 490 | 12.3%"), QStringLiteral(" | 4,000 | ")}));
    ListColor color = 0;
    EXPECT_TRUE(list.GetCellColor(2, 2, &color));
    EXPECT_EQ(color, kGrey);
    EXPECT_FALSE(list.GetCellColor(0, 2, &color));
}

// A group that sums to 0 keeps its subtotal in the middle of a side and loses it at the end.
TEST_F(MasterDataTest, IncomeGroupsSummingToZero)
{
    const int a = Major(ItemKind::Income, QStringLiteral("가"), 1);
    const int b = Major(ItemKind::Income, QStringLiteral("나"), 2);
    const int food = Major(ItemKind::Expense, QStringLiteral("식비"), 1);
    const int a1 = Minor(a, ItemKind::Income, QStringLiteral("가1"));
    const int b1 = Minor(b, ItemKind::Income, QStringLiteral("나1"));
    const int lunch = Minor(food, ItemKind::Expense, QStringLiteral("점심"));
    Transaction(D(2024, 5, 1), a1, 0, 100, 0);
    Transaction(D(2024, 5, 2), a1, 0, -100, 0);
    Transaction(D(2024, 5, 3), b1, 0, 50, 0);
    Transaction(D(2024, 5, 4), b1, 0, -50, 0);
    Transaction(D(2024, 5, 4), lunch, 1, 9000, 2);

    MemoryList list;
    int next = -1;
    // Starting from -1 proves that the 0 checked below was written by the call and not merely left
    // there.
    Money total = Money::FromInteger(-1);
    ASSERT_TRUE(ReportIncomeStatementPart(2024, 5, 1, 2024, 5, 31, &list, &next, &total, false));
    EXPECT_EQ(list.AllRows(), QStringList({QStringLiteral("가 | 2024-05-01 | 가1 | 100 |  |  |  | "),
                                           QStringLiteral(" | 2024-05-02 | 가1 | -100 |  |  |  | "),
                                           QStringLiteral(" |  | 가 합계 | 0 |  |  |  | "),
                                           QStringLiteral("나 | 2024-05-03 | 나1 | 50 |  |  |  | "),
                                           QStringLiteral(" | 2024-05-04 | 나1 | -50 |  |  |  | ")}));
    // The five rows take 0 to 4 and next skips one more, so row 5 stays empty and row 6 is free
    // for the totals.
    EXPECT_EQ(next, 6);
    EXPECT_TRUE(total.IsZero());

    // The statement's totals row follows the longer side after its empty row.
    ASSERT_TRUE(ReportIncomeStatement(2024, 5, 1, 2024, 5, 31, &list));
    EXPECT_EQ(list.GetItemCount(), 7);
    EXPECT_EQ(list.RowText(6), QStringLiteral("수입 합계 |  |  | 0 | 지출 합계 |  |  | 9,000"));

    // Without income the outputs stay as they were.
    next = -1;
    total = Money::FromInteger(-1);
    EXPECT_FALSE(ReportIncomeStatementPart(2024, 6, 1, 2024, 6, 30, &list, &next, &total, true));
    EXPECT_EQ(next, -1);
    EXPECT_EQ(total, Money::FromInteger(-1));
    // The columns are laid out even though no income is found. The last argument is true here and
    // gives nine, while the rows of the call with false have eight cells.
    EXPECT_EQ(list.GetColumnCount(), 9);
}

TEST_F(ReportBookTest, EmptyPeriodShowsColumnsOnly)
{
    MemoryList list;
    // An empty period is a success here, unlike a balance sheet without accounts, which returns
    // false.
    EXPECT_TRUE(ReportCategorySums(2022, 1, 1, 2022, 12, 31, 1, false, &list));
    EXPECT_EQ(list.GetColumnCount(), 2);
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(ReportBookTest, FailedQueries)
{
    MessageBoxRecorder boxes;
    MemoryList list;

    // The main query: a message with the statement, the columns and no rows.
    g_db.SetFailureInjection([](const QString& statement) { return statement.contains(QStringLiteral("mygroup")); });
    // Grouping by minor has three columns, one more than by major, and they must be in place
    // although the query fails.
    EXPECT_FALSE(ReportCategorySums(2024, 1, 1, 2024, 12, 31, 1, true, &list));
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Last().startsWith(QStringLiteral("Select Error :select lowkey, highname, lowname, mymoney from")));
    EXPECT_EQ(list.GetColumnCount(), 3);
    EXPECT_EQ(list.GetItemCount(), 0);

    // The yearly reports short of one month's sums, or of their categories, would pass for the
    // whole year: no row, and why in words.
    struct YearlyCase {
        const char* name;
        const char* failing;
        std::function<bool()> build;
        const char* told;
    };
    // The first text matches the query for the month starting 1 February, which relies on a basis
    // day of 1. One unreadable month out of twelve must be enough to leave the list without rows.
    const YearlyCase yearly[] = {
        {"a month by category", "t_date>=#2/1/2024#", [&] { return ReportCategoryByMonth(2024, 1, true, &list); }, "월별 합계를 읽지 못했습니다."},
        {"the categories", "from t_item", [&] { return ReportCategoryByMonth(2024, 1, true, &list); }, "항목을 읽지 못했습니다."},
        {"a month's card sum", "t_card=true", [&] { return ReportMonthlyAttr(2024, &list); }, "월별 합계를 읽지 못했습니다."},
    };
    for (const YearlyCase& c : yearly) {
        SCOPED_TRACE(c.name);
        boxes.Clear();
        g_db.SetFailureInjection([&c](const QString& statement) { return statement.contains(QLatin1String(c.failing)); });
        EXPECT_FALSE(c.build());
        // Comparing the whole list of texts also proves that the failure is told once, not once
        // for each month.
        EXPECT_EQ(boxes.Texts(), QStringList{QString::fromUtf8(c.told)});
        EXPECT_EQ(list.GetColumnCount(), 13);
        EXPECT_EQ(list.GetItemCount(), 0);
    }

    // The expense side of a statement: the income side stays, no totals row.
    boxes.Clear();
    // Matches only the expense side's query, so the income side is read and placed as usual.
    g_db.SetFailureInjection([](const QString& statement) { return statement.contains(QStringLiteral("where income=0")); });
    EXPECT_FALSE(ReportIncomeStatement(2024, 1, 1, 2024, 12, 31, &list));
    EXPECT_EQ(boxes.Texts().size(), 1);
    // The rows are the salary of 3,000,000, the bonus of 1,000,000 and their subtotal of
    // 4,000,000. Unlike a group that sums to 0, this last group keeps its subtotal.
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.RowText(2), QStringLiteral(" |  | 급여 합계 | 4,000,000 |  |  |  | "));
}
}
