/*
 * Checks the queries that turn booked transactions into month sums, day panes and filtered lists,
 * against figures worked out by hand. The fixture writes categories, accounts and a fixed set of
 * rows by plain SQL, and the tests rely on the order of insertion for the keys. They then fill a
 * MonthData or an in-memory list and compare texts, keys and totals. Failed reads are staged by an
 * injected test on the statement text or by closing g_db, and a recorder collects the messages
 * shown. The index test runs the same queries before and after the indexes are made.
 */
#include "platform/COption.h"
#include "store/DataHelpers.h"
#include "store/DateIndexes.h"
#include "store/MemoStore.h"
#include "store/MonthData.h"
#include "store/QueryRunners.h"
#include "store/TransSearch.h"
#include "store/TransferNames.h"
#include "tests/store/BookFixture.h"
#include "tests/support/MemoryList.h"
#include "tests/support/MessageBoxRecorder.h"

#include <gtest/gtest.h>
#include <array>

namespace {
// These codes go into t_type as they are, so their values have to match what the queries select
// on.
enum { Income = 0, Expense = 1, Transfer = 2 };
// The values are the keys the accounts get when SetUp inserts them in this order: 지갑 1, 통장 2, 카드
// 3. Another order there would make the rows name the wrong accounts.
enum Account { NoAccount = -1, Wallet = 1, Bank = 2, Card = 3 };
// Keys by order of insertion again. Lunch and Dinner lie under Food, and Salary lies under Pay; a
// row names the minor category.
enum Category { NoCategory = -1, Food = 1, Lunch = 2, Dinner = 3, Pay = 4, Salary = 5 };

// One row of t_transfer in short. The rows are added in array order, so a key is the position
// counted from 1: the 통신비 row is the fifth, and its key 5 turns up as item data in the day pane.
struct Row { int y, m, d, type, ttype, low, from, to; double money; bool card; const char* memo; };

// December 2023 with one row on each side of the month.
const Row kRows[] = {
    {2023, 11, 30, Expense, 2, Lunch, Wallet, NoAccount, 999, false, "지난달"},
    {2023, 12, 1, Income, 0, Salary, NoAccount, Bank, 1000000, false, "월급"},
    {2023, 12, 1, Income, 1, NoCategory, NoAccount, Bank, 50000, true, "배당"},
    {2023, 12, 1, Expense, 2, Lunch, Card, NoAccount, 12000, true, "점심 it's"},
    {2023, 12, 5, Expense, 7, Dinner, Card, NoAccount, 30000, true, "통신비"},
    {2023, 12, 5, Expense, 8, Dinner, Bank, NoAccount, 100000, false, "적금"},
    {2023, 12, 5, Transfer, 6, NoCategory, Bank, Wallet, 200000, false, "펀드"},
    {2023, 12, 5, Transfer, 5, NoCategory, Wallet, Bank, 5000, false, "용돈_100%"},
    {2023, 12, 31, Expense, 3, Lunch, Wallet, NoAccount, 1500.5, false, "연체료"},
    {2023, 12, 31, Expense, 4, NoCategory, Wallet, NoAccount, 2000, false, "선물"},
    {2024, 1, 1, Income, 0, Salary, NoAccount, Bank, 77, false, "신년"},
};

// A list with the columns a caller sets up before filling it.
MemoryList ListWithColumns(int count)
{
    MemoryList list;
    for (int i = 0; i < count; ++i)
        list.InsertColumn(i, QString::number(i), IListControl::AlignLeft, 50);
    return list;
}

class TransferQueries : public BookTest
{
protected:
    void SetUp() override
    {
        // The base fixture runs first, since the inserts below need its book.
        BookTest::SetUp();
        const char* const items[] = {"식비", "점심", "저녁", "급여", "월급"};
        // The major category of the item in the same position, with -1 for an item that is itself
        // a major one. 점심 and 저녁 point to key 1, which 식비 has taken by the time they are inserted.
        const int highs[] = {-1, Food, Food, -1, Pay};
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(ExecuteSQL(QStringLiteral("insert into t_item (it_highkey, it_isincome, it_order, it_name) values (%1, 0, %2, ?)")
                                       .arg(highs[i])
                                       .arg(i),
                                   {QString::fromUtf8(items[i])}));
        for (const char* name : {"지갑", "통장", "카드"})
            ASSERT_TRUE(ExecuteSQL(QStringLiteral("insert into t_account (a_kind, a_name, a_money) values (1, ?, 0)"), {QString::fromUtf8(name)}));
        for (const Row& row : kRows)
            Add(row);
    }

    // Writes the row by SQL and not through the booking functions, so no account balance moves.
    // Numbers are put into the statement text, while the memo is bound because some memos hold
    // quotes or backslashes.
    static void Add(const Row& r)
    {
        ASSERT_TRUE(ExecuteSQL(QStringLiteral("insert into t_transfer (t_date, t_low, t_memo, t_from, t_to, t_money, t_type, t_ttype, "
                                              "t_halbu, t_halburate, t_fee, t_card) values (%1, %2, ?, %3, %4, %5, %6, %7, 0, '', 0, %8)")
                                   .arg(DateToSql(r.y, r.m, r.d))
                                   .arg(r.low)
                                   .arg(r.from)
                                   .arg(r.to)
                                   .arg(DoubleToStr(r.money))
                                   .arg(r.type)
                                   .arg(r.ttype)
                                   .arg(r.card ? QStringLiteral("true") : QStringLiteral("false")),
                               {QString::fromUtf8(r.memo)}));
    }

    static QString Totals(const MonthData& data)
    {
        QStringList texts;
        for (const QString& total : data.m_strTotals)
            texts << total;
        return texts.join(QLatin1String(" / "));
    }

    // Column 8 (the memo) of every row.
    static QString Memos(const MemoryList& list)
    {
        QStringList memos;
        for (int i = 0; i < list.GetItemCount(); ++i)
            memos << list.GetItemText(i, 8);
        return memos.join(QLatin1Char(','));
    }
};
}

TEST_F(TransferQueries, MonthDataMatchesHandSums)
{
    // One memo lies inside the month, one on its last day and one just outside either end, so a
    // date range that is off by a day would show in the comparison below.
    ASSERT_TRUE(SaveMemo(2023, 12, 5, QStringLiteral("it's 월급날"), QStringLiteral("text")));
    ASSERT_TRUE(SaveMemo(2023, 12, 31, QStringLiteral("연말"), QString()));
    ASSERT_TRUE(SaveMemo(2024, 1, 1, QStringLiteral("신년"), QString()));
    ASSERT_TRUE(SaveMemo(2023, 11, 30, QStringLiteral("지난달"), QString()));

    MonthData data;
    // Day 20 has neither a row nor a memo, so this text would still be there if the load did not
    // clear what the object held before.
    data.m_days[20].memo = QStringLiteral("stale");
    // Hand sums for December: card 12,000 + 30,000 = 42,000; expense 12,000 + 30,000 + 100,000 +
    // 1,500.5 + 2,000 = 145,500.5. Less the fixed 30,000 that is 115,500.5, and less the savings
    // of 100,000 as well it is 15,500.5. Of the two transfers, the investment one of 200,000 alone
    // enters the month totals.
    ASSERT_TRUE(LoadMonthData(2023, 12, &data));
    EXPECT_EQ(data.m_nYear, 2023);
    EXPECT_EQ(data.m_nMonth, 12);
    // card, fixed, expense - fixed, savings, expense - fixed - savings, income, investment transfers, expense
    EXPECT_EQ(Totals(data).toStdString(),
              "42,000 / 30,000 / 115,500.5 / 100,000 / 15,500.5 / 1,050,000 / 200,000 / 145,500.5");

    struct Day { int day; double income, expense, transfer; const char* memo; };
    // Unlike the month total, the transfer sum of a day takes both kinds of transfer: 200,000 +
    // 5,000 = 205,000 on the 5th.
    const Day expected[] = {
        {1, 1050000, 12000, 0, ""},
        {5, 0, 130000, 205000, "it's 월급날"},
        {31, 0, 3500.5, 0, "연말"},
    };
    // m_days is indexed by the day of the month, so entry 0 belongs to no day and has to be empty
    // too, like the days that are not in the table.
    for (int d = 0; d < MonthData::kDays; ++d) {
        Day want{d, 0, 0, 0, ""};
        for (const Day& day : expected)
            if (day.day == d)
                want = day;
        const MonthDay& cell = data.m_days[d];
        EXPECT_EQ(cell.income.ToDouble(), want.income) << "day " << d;
        EXPECT_EQ(cell.expense.ToDouble(), want.expense) << "day " << d;
        EXPECT_EQ(cell.transfer.ToDouble(), want.transfer) << "day " << d;
        EXPECT_EQ(cell.memo.toStdString(), want.memo) << "day " << d;
    }

    // A month without anything: every total "0", every day empty.
    ASSERT_TRUE(LoadMonthData(2023, 10, &data));
    // The object held December until now, so the sums and the memo of its 5th would show through
    // here if the load kept anything.
    EXPECT_EQ(Totals(data).toStdString(), "0 / 0 / 0 / 0 / 0 / 0 / 0 / 0");
    EXPECT_TRUE(data.m_days[5].expense.IsZero());
    EXPECT_TRUE(data.m_days[5].memo.isEmpty());

    // January follows December of the year before.
    ASSERT_TRUE(LoadMonthData(2024, 1, &data));
    // Slot 5 is the income. The row of January 1 counts here and not in December, so the end of a
    // month's range is the first day of the next one, left out.
    EXPECT_EQ(data.m_strTotals[5].toStdString(), "77");
    EXPECT_EQ(data.m_days[1].memo.toStdString(), "신년");
}

// A month whose sums cannot be read shows nothing of it, never the month shown before under its
// name nor part of it, and says why in words, never the statement.
TEST_F(TransferQueries, AMonthThatCannotBeReadShowsNothingOfIt)
{
    MonthData data;
    ASSERT_TRUE(LoadMonthData(2023, 12, &data));
    MessageBoxRecorder boxes;
    // Both blanks in the prefix matter: it has to equal the start of the loader's statement, or
    // nothing would fail and the load would succeed.
    g_db.SetFailureInjection([](const QString& statement) { return statement.startsWith(QLatin1String("select  t_ttype")); });
    EXPECT_FALSE(LoadMonthData(2024, 1, &data));
    g_db.SetFailureInjection({});
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("이 달의 거래 합계와 메모를 읽지 못했습니다.")});
    // The object already names the new month while its totals are empty texts. That sets a month
    // that could not be read apart from one without rows, whose totals are "0".
    EXPECT_EQ(data.m_nMonth, 1);
    EXPECT_EQ(Totals(data).toStdString(), " /  /  /  /  /  /  / ");
    EXPECT_TRUE(data.m_days[1].income.IsZero());
    EXPECT_TRUE(data.m_days[1].memo.isEmpty());
}

TEST_F(TransferQueries, DayPanesListTheDateInEntryOrder)
{
    MemoryList spending = ListWithColumns(4);
    // The flag picks the pane: false lists the expenses, true lists income and transfers. The last
    // argument is the line to select afterwards.
    ASSERT_TRUE(FillDayTransList(2023, 12, 5, false, &spending, 5));
    EXPECT_EQ(spending.AllRows().join(QLatin1Char('\n')).toStdString(),
              "식비 > 저녁 | 30,000 | 고정(카) | 통신비\n"
              "식비 > 저녁 | 100,000 | 저축 | 적금");
    EXPECT_EQ(spending.GetSelectedItem(), 1);  // past the end: the last row
    EXPECT_EQ(spending.GetItemData(0), 5);

    MemoryList income = ListWithColumns(4);
    ASSERT_TRUE(FillDayTransList(2023, 12, 1, true, &income, 0));
    EXPECT_EQ(income.AllRows().join(QLatin1Char('\n')).toStdString(),
              "수 | 급여 > 월급 | 1,000,000 | 월급\n"
              "수 |  >  | 50,000 | 배당");
    EXPECT_EQ(income.GetSelectedItem(), 0);
    // Transfers appear in the income pane under a mark of their own. An index of -1 selects the
    // last row, and on a day without rows, as below, nothing is selected.
    ASSERT_TRUE(FillDayTransList(2023, 12, 5, true, &income, -1));
    EXPECT_EQ(income.AllRows().join(QLatin1Char('\n')).toStdString(),
              "이 |  >  | 200,000 | 펀드\n"
              "이 |  >  | 5,000 | 용돈_100%");
    EXPECT_EQ(income.GetSelectedItem(), 1);

    ASSERT_TRUE(FillDayTransList(2023, 12, 2, true, &income, -1));
    EXPECT_EQ(income.GetItemCount(), 0);
    EXPECT_EQ(income.GetSelectedItem(), -1);

    // A pane that cannot be read again keeps its rows and says why in words.
    MessageBoxRecorder boxes;
    g_db.Close();
    EXPECT_FALSE(FillDayTransList(2023, 12, 5, false, &spending, 0));
    EXPECT_EQ(spending.GetItemCount(), 2);
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("거래 내역을 읽지 못했습니다.")});
}

TEST(TransferNames, ShortNamesAndNull)
{
    // Codes outside the table give the text NULL from the two long-name functions but an empty
    // text from the short-name one.
    EXPECT_EQ(TypeName(2).toStdString(), "이체");
    EXPECT_EQ(TypeName(3).toStdString(), "NULL");
    EXPECT_EQ(TypeName(-1).toStdString(), "NULL");
    EXPECT_EQ(TTypeName(8).toStdString(), "저축/투자");
    EXPECT_EQ(TTypeName(9).toStdString(), "NULL");
    EXPECT_EQ(TTypeShortName(4).toStdString(), "일회");
    EXPECT_TRUE(TTypeShortName(9).isEmpty());
}

TEST_F(TransferQueries, TransListRowsShowNamesDatesAndTheCardMark)
{
    MemoryList list = ListWithColumns(9);
    // This line must be gone after the fill: the seven rows expected below do not include it.
    list.InsertItem(0, QStringLiteral("old"));
    ASSERT_TRUE(FillTransList(2023, 12, 1, 2023, 12, 5, TransFilterAll, QString(), &list, nullptr, 0));
    EXPECT_EQ(list.AllRows().join(QLatin1Char('\n')).toStdString(),
              "수입 | 2023-12-01 | 급여 | 월급 | 1,000,000 | 수입 |  | 통장 | 월급\n"
              "수입 | 2023-12-01 |  |  | 50,000 | 투자수입 |  | 통장 | 배당\n"
              "지출 | 2023-12-01 | 식비 | 점심 | 12,000 | 지출(카드) | 카드 |  | 점심 it's\n"
              "지출 | 2023-12-05 | 식비 | 저녁 | 30,000 | 고정지출(카드) | 카드 |  | 통신비\n"
              "지출 | 2023-12-05 | 식비 | 저녁 | 100,000 | 저축/투자 | 통장 |  | 적금\n"
              "이체 | 2023-12-05 |  |  | 200,000 | 투자이체 | 통장 | 지갑 | 펀드\n"
              "이체 | 2023-12-05 |  |  | 5,000 | 이체 | 지갑 | 통장 | 용돈_100%");
    EXPECT_EQ(list.GetItemData(0), 2);
    EXPECT_EQ(list.GetItemData(6), 8);

    // A deleted account or category leaves its cells empty; the row stays.
    ASSERT_TRUE(ExecuteSQL(QStringLiteral("delete from t_account where a_key=%1").arg(Card)));
    // The major category is reached through the minor one, so with 점심 gone both category cells are
    // empty although 식비 still exists.
    ASSERT_TRUE(ExecuteSQL(QStringLiteral("delete from t_item where it_key=%1").arg(Lunch)));
    ASSERT_TRUE(FillTransList(2023, 12, 1, 2023, 12, 1, TransFilterExpense, QString(), &list, nullptr, 0));
    EXPECT_EQ(list.AllRows().join(QLatin1Char('\n')).toStdString(), "지출 | 2023-12-01 |  |  | 12,000 | 지출(카드) |  |  | 점심 it's");
}

TEST_F(TransferQueries, TransListFiltersAndTotals)
{
    // The account and category filters take key and the memo filter takes memo; the other cases
    // pass 0 and an empty text. The totals cover the rows the filter lists, not the whole month.
    struct Case {
        const char* name;
        int code;
        int key;
        const char* memo;
        const char* memos;
        std::array<double, TotalCount> totals;  // income, expense, invest transfer, card, fixed, once, wasted, savings
    };
    // A row can count in several slots: the 통신비 row adds its 30,000 to expense, card and fixed.
    // The plain transfer of 5,000 counts in none, so the wildcard case finds a row and still has
    // zeros throughout. For the wallet the expense is 1,500.5 + 2,000 = 3,500.5, and for 식비 it is
    // 12,000 + 30,000 + 100,000 + 1,500.5 = 143,500.5.
    const Case cases[] = {
        {"all", TransFilterAll, 0, "", "월급,배당,점심 it's,통신비,적금,펀드,용돈_100%,연체료,선물",
         {1050000, 145500.5, 200000, 42000, 30000, 2000, 1500.5, 100000}},
        {"income", TransFilterIncome, 0, "", "월급,배당", {1050000, 0, 0, 0, 0, 0, 0, 0}},
        {"expense", TransFilterExpense, 0, "", "점심 it's,통신비,적금,연체료,선물", {0, 145500.5, 0, 42000, 30000, 2000, 1500.5, 100000}},
        {"fixed", TransFilterFixed, 0, "", "통신비", {0, 30000, 0, 30000, 30000, 0, 0, 0}},
        {"card", TransFilterCard, 0, "", "점심 it's,통신비", {0, 42000, 0, 42000, 30000, 0, 0, 0}},
        {"once", TransFilterOnce, 0, "", "선물", {0, 2000, 0, 0, 0, 2000, 0, 0}},
        {"wasted", TransFilterWasted, 0, "", "연체료", {0, 1500.5, 0, 0, 0, 0, 1500.5, 0}},
        {"transfer", TransFilterTransfer, 0, "", "펀드,용돈_100%", {0, 0, 200000, 0, 0, 0, 0, 0}},
        {"no category", TransFilterNoCategory, 0, "", "배당,펀드,용돈_100%,선물", {50000, 2000, 200000, 0, 0, 2000, 0, 0}},
        {"account on either side", TransFilterAccount, Wallet, "", "펀드,용돈_100%,연체료,선물", {0, 3500.5, 200000, 0, 0, 2000, 1500.5, 0}},
        {"category view unresolved", TransFilterCategoryView, 0, "", "월급,배당,점심 it's,통신비,적금,펀드,용돈_100%,연체료,선물",
         {1050000, 145500.5, 200000, 42000, 30000, 2000, 1500.5, 100000}},
        {"major category", TransFilterHigh, Food, "", "점심 it's,통신비,적금,연체료", {0, 143500.5, 0, 42000, 30000, 0, 1500.5, 100000}},
        {"minor category", TransFilterLow, Dinner, "", "통신비,적금", {0, 130000, 0, 30000, 30000, 0, 0, 100000}},
        {"memo with a quote", TransFilterMemo, 0, "it's", "점심 it's", {0, 12000, 0, 12000, 0, 0, 0, 0}},
        {"memo wildcard", TransFilterMemo, 0, "_1", "용돈_100%", {0, 0, 0, 0, 0, 0, 0, 0}},
        {"memo injection", TransFilterMemo, 0, "' or 1=1 or '", "", {0, 0, 0, 0, 0, 0, 0, 0}},
        {"savings", TransFilterSavings, 0, "", "적금", {0, 100000, 0, 0, 0, 0, 0, 100000}},
        {"plain", TransFilterPlain, 0, "", "점심 it's", {0, 12000, 0, 12000, 0, 0, 0, 0}},
        {"investment transfer", TransFilterInvestTransfer, 0, "", "펀드", {0, 0, 200000, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        MemoryList list = ListWithColumns(9);
        // The totals start at zero for each case, because a fill that finds no rows leaves them as
        // they were.
        std::array<Money, TotalCount> totals{};
        ASSERT_TRUE(FillTransList(2023, 12, 1, 2023, 12, 31, c.code, QString::fromUtf8(c.memo), &list, totals.data(), c.key)) << c.name;
        EXPECT_EQ(Memos(list).toStdString(), c.memos) << c.name;
        for (int slot = 0; slot < TotalCount; ++slot)
            EXPECT_EQ(totals[slot].ToDouble(), c.totals[slot]) << c.name << " slot " << slot;
    }
}

// What is typed is found as typed: the wildcards of a pattern and its escape character are
// plain characters of the search.
TEST_F(TransferQueries, MemoSearchTakesWildcardsLiterally)
{
    // The memos are near misses: as patterns, 50% would also find 5000원 할인 and _b would also find
    // ab. No fixture row lies in February 2024, so the lists can hold these rows alone.
    for (const char* memo : {"5000원 할인", "50% 할인", "ab", "a_b", "cd", "c\\d", "c\\_d"})
        Add({2024, 2, 10, Expense, 2, Lunch, Wallet, NoAccount, 100, false, memo});
    struct Case {
        const char* typed;
        const char* memos;
    };
    const Case cases[] = {
        {"50%", "50% 할인"},   {"%", "50% 할인"},  {"_", "a_b,c\\_d"}, {"_b", "a_b"},
        {"\\", "c\\d,c\\_d"}, {"c\\d", "c\\d"}, {"\\_", "c\\_d"}, {"할인", "5000원 할인,50% 할인"},
    };
    for (const Case& c : cases) {
        MemoryList list = ListWithColumns(9);
        ASSERT_TRUE(FillTransList(2024, 2, 1, 2024, 2, 29, TransFilterMemo, QString::fromUtf8(c.typed), &list, nullptr, 0)) << c.typed;
        EXPECT_EQ(Memos(list).toStdString(), c.memos) << c.typed;
    }
}

TEST_F(TransferQueries, TransListPeriodEndsAndFailures)
{
    MemoryList list = ListWithColumns(9);
    // Both ends of the period are included.
    ASSERT_TRUE(FillTransList(2023, 11, 30, 2023, 12, 1, TransFilterExpense, QString(), &list, nullptr, 0));
    EXPECT_EQ(Memos(list).toStdString(), "지난달,점심 it's");

    // An empty result: list empty, totals as they were.
    std::array<Money, TotalCount> totals{};
    // An arbitrary amount that shows whether a later call writes to the totals.
    totals[TotalIncome] = Money::FromInteger(5);
    ASSERT_TRUE(FillTransList(2022, 1, 1, 2022, 12, 31, TransFilterAll, QString(), &list, totals.data(), 0));
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(totals[TotalIncome], Money::FromInteger(5));

    // The list is filled first so that the refusal of an unknown filter code is seen to empty it.
    // A failed read behaves differently and keeps the rows, as checked further down.
    ASSERT_TRUE(FillTransList(2023, 12, 1, 2023, 12, 31, TransFilterAll, QString(), &list, nullptr, 0));
    EXPECT_FALSE(FillTransList(2023, 12, 1, 2023, 12, 31, TransFilterCount, QString(), &list, totals.data(), 0));
    EXPECT_EQ(list.GetItemCount(), 0);

    // A list that cannot be read keeps what it showed and says so in words, never the statement.
    MessageBoxRecorder boxes;
    ASSERT_TRUE(FillTransList(2023, 12, 1, 2023, 12, 31, TransFilterAll, QString(), &list, nullptr, 0));
    const int shown = list.GetItemCount();
    ASSERT_GT(shown, 0);
    // Every statement fails from here on. The typed word is part of the search, and comparing the
    // whole list of messages below shows that it does not reach the user.
    g_db.SetFailureInjection([](const QString&) { return true; });
    EXPECT_FALSE(FillTransList(2023, 12, 1, 2023, 12, 31, TransFilterMemo, QStringLiteral("secret"), &list, totals.data(), 0));
    g_db.SetFailureInjection({});
    EXPECT_EQ(list.GetItemCount(), shown);
    EXPECT_EQ(totals[TotalIncome], Money::FromInteger(5));
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("거래 내역을 읽지 못했습니다.")});
}

TEST_F(TransferQueries, DateIndexesChangeNoResult)
{
    ASSERT_TRUE(SaveMemo(2023, 12, 5, QStringLiteral("월급날"), QString()));
    // Both results are taken before the indexes exist and serve as the yardstick for the same
    // calls afterwards.
    MonthData before;
    ASSERT_TRUE(LoadMonthData(2023, 12, &before));
    MemoryList listBefore = ListWithColumns(9);
    ASSERT_TRUE(FillTransList(2023, 12, 1, 2023, 12, 31, TransFilterAll, QString(), &listBefore, nullptr, 0));

    ASSERT_TRUE(EnsureDateIndexes());
    ASSERT_TRUE(EnsureDateIndexes());  // a second time does nothing
    EXPECT_EQ(book_fixture::Rows(QStringLiteral("select name from sqlite_master where type='index' and name like 'ix_%' order by name"))
                  .toStdString(),
              "ix_memo_date\nix_transfer_date");
    // Asks the database for its plan, since equal results alone would not show that a range on
    // t_date makes use of the index.
    EXPECT_EQ(book_fixture::Rows(QStringLiteral("explain query plan select * from t_transfer where t_date >=#12/1/2023# and t_date <#1/1/2024#"))
                  .contains(QStringLiteral("ix_transfer_date")),
              true);

    MonthData after;
    ASSERT_TRUE(LoadMonthData(2023, 12, &after));
    for (int i = 0; i < MonthData::kTotals; ++i)
        EXPECT_EQ(after.m_strTotals[i], before.m_strTotals[i]);
    for (int d = 0; d < MonthData::kDays; ++d) {
        EXPECT_EQ(after.m_days[d].income, before.m_days[d].income);
        EXPECT_EQ(after.m_days[d].expense, before.m_days[d].expense);
        EXPECT_EQ(after.m_days[d].memo, before.m_days[d].memo);
    }
    MemoryList listAfter = ListWithColumns(9);
    ASSERT_TRUE(FillTransList(2023, 12, 1, 2023, 12, 31, TransFilterAll, QString(), &listAfter, nullptr, 0));
    EXPECT_EQ(listAfter.AllRows(), listBefore.AllRows());
}
