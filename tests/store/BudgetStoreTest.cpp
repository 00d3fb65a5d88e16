/*
 * Exercises loading and saving a month's budget against a test book, with an in-memory list as the
 * grid. A test puts transactions in the book, lets FillBudgetList build the rows and the row map,
 * types into the Budget cells, hands the grid to SaveBudget and then checks a fresh fill or the
 * tables themselves. Typing needs a fill first, because the row map is what turns a category key
 * or a BudgetRow constant into a row number. The expected cells are texts, so blanks and rounding
 * are checked along with the sums.
 */
#include "platform/COption.h"
#include "store/AccountingPeriod.h"
#include "store/BudgetStore.h"
#include "store/CategoryStore.h"
#include "store/DataHelpers.h"
#include "tests/store/MasterDataBuilders.h"
#include "tests/support/MemoryList.h"
#include "tests/support/MessageBoxRecorder.h"

#include <QSet>

using book_fixture::Rows;
using namespace master_data;

namespace {
// Records which rows a fill locks. A negative row empties the set, so what is left after a fill
// are the rows locked since the last clear.
class RowLocks : public IRowLock
{
public:
    void SetLockedRow(int row) override
    {
        if (row < 0)
            rows.clear();
        else
            rows.insert(row);
    }
    QSet<int> rows;
};

// The budget page's grid: eight columns.
MemoryList Grid()
{
    MemoryList grid;
    // Column 0 holds the name, 1 to 3 the three months before, and the last four the budget, the
    // actual sum, the remainder and the share. Cells relies on this order.
    for (int c = 0; c < 8; ++c)
        grid.InsertColumn(c, QString::number(c), IListControl::AlignRight, 110);
    return grid;
}

// Expected amounts go through FormatMoney, so tests built on this check the sums; those that write
// literals such as "1,000" pin the format as well.
QString Money(double amount)
{
    return FormatMoney(amount);
}

// One grid row as its eight cells joined by " | ".
QString Cells(const QString& name, const QStringList& amounts)
{
    // Callers pass seven amounts, blanks included. Leaving a blank out would drop a separator and
    // make the comparison fail.
    return (QStringList{name} + amounts).join(QStringLiteral(" | "));
}

// A book with two majors of expenses, an income and a transfer category.
struct BudgetBook {
    // Of these keys only the majors food and home have grid rows of their own; what is spent on
    // lunch and rent adds to the row of their major.
    int food = 0, home = 0, lunch = 0, rent = 0, pay = 0, invest = 0, move = 0;

    BudgetBook()
    {
        // The order values 0 and 1 put food in row 0 and home in row 1, which the expected rows
        // and the locked row numbers depend on.
        food = Major(ItemKind::Expense, QStringLiteral("식비"), 0);
        home = Major(ItemKind::Expense, QStringLiteral("주거"), 1);
        lunch = Minor(food, ItemKind::Expense, QStringLiteral("점심"));
        rent = Minor(home, ItemKind::Expense, QStringLiteral("월세"));
        // The income and transfer majors serve only as parents, so their keys stay local. They
        // still count: the book has four majors and five minors, the nine items the refused save
        // looks for.
        const int salary = Major(ItemKind::Income, QStringLiteral("근로소득"));
        pay = Minor(salary, ItemKind::Income, QStringLiteral("급여"));
        const int moves = Major(ItemKind::Transfer, QStringLiteral("대체"));
        invest = Minor(moves, ItemKind::Transfer, QStringLiteral("펀드불입"));
        move = Minor(moves, ItemKind::Transfer, QStringLiteral("계좌이체"));
    }
};

// The grid of an accounting month (basis day 1) after the two categories' budgets were typed,
// saved and read back.
MemoryList SavedBudgetGrid(const BudgetBook& book, int year, int month, const QString& food, const QString& home, QMap<int, int>& rowMap)
{
    MemoryList grid = Grid();
    QString memo;
    // The memo pointer must not be null here. A fill with a null memo lays budgets over rows
    // already shown, and this grid has none yet.
    EXPECT_TRUE(FillBudgetList(grid, nullptr, &memo, year, month, 1, rowMap));
    grid.SetItemText(rowMap[book.food], BudgetColumn::Budget, food);
    grid.SetItemText(rowMap[book.home], BudgetColumn::Budget, home);
    // The key is the year and month in one number, 202403 for March 2024. An empty budget text is
    // accepted as well as an amount.
    EXPECT_TRUE(SaveBudget(grid, year * 100 + month, QString()));
    // The second fill replaces the typed texts with what the book returns, and gives the
    // remainders, shares and totals that the callers check.
    EXPECT_TRUE(FillBudgetList(grid, nullptr, &memo, year, month, 1, rowMap));
    return grid;
}

// The parameter is the basis day given to both GetAccountingMonth and FillBudgetList. They need
// the same one, or the dates of the transactions and the sums would belong to different periods.
class BudgetAcrossYear : public MasterDataTest, public ::testing::WithParamInterface<int> {};

// Every accounting month from November 2023 to December 2024 gets transactions on its first and
// last day, a budget and a memo; reading each month back shows its own sums, the three months
// before, its own budget and memo, and each of the twelve months of 2024 has its own key.
TEST_P(BudgetAcrossYear, SaveAndReadBackEachAccountingMonth)
{
    const int basisDay = GetParam();
    const BudgetBook book;
    constexpr int months = 14;
    for (int i = 0; i < months; ++i) {
        // The month number runs past 12: 11 + 2 is 13 and comes back as January 2024. Later steps
        // therefore use the returned year and month, not 11 + i.
        const AccountingMonth p = GetAccountingMonth(2023, 11 + i, basisDay);
        // Amounts grow by one a month and sit on both ends of the period, so a boundary that is
        // off by a day moves an amount to the neighbouring month and changes two sums.
        Transaction(p.start, book.lunch, 1, 100 + i);
        Transaction(p.start, book.pay, 0, 1000 + i);
        Transaction(p.end, book.rent, 1, 10 + i);
        Transaction(p.end, book.invest, 2, 5 + i, 6);
        // This transfer must not appear in any row. The savings line counts only the one above, 5
        // + i.
        Transaction(p.end, book.move, 2, 999, 5);
    }

    MessageBoxRecorder boxes;
    for (int i = 0; i < months; ++i) {
        MemoryList grid = Grid();
        QMap<int, int> rowMap;
        // A month that has no memo yet must empty the string instead of leaving the old text.
        QString memo = QStringLiteral("stale");
        const AccountingMonth p = GetAccountingMonth(2023, 11 + i, basisDay);
        ASSERT_TRUE(FillBudgetList(grid, nullptr, &memo, p.year, p.month, basisDay, rowMap));
        EXPECT_EQ(memo, QString());
        grid.SetItemText(rowMap[book.food], BudgetColumn::Budget, Money(200 + i));
        // The comma is part of the typed text, so the save has to read grouped digits.
        grid.SetItemText(rowMap[BudgetRow::Income], BudgetColumn::Budget, QStringLiteral("5,000"));
        ASSERT_TRUE(SaveBudget(grid, p.Key(), QStringLiteral("%1월 메모 'ok'").arg(p.month)));
    }

    for (int i = 0; i < months; ++i) {
        SCOPED_TRACE(i);
        MemoryList grid = Grid();
        RowLocks locks;
        QMap<int, int> rowMap;
        QString memo;
        const AccountingMonth p = GetAccountingMonth(2023, 11 + i, basisDay);
        // Reading starts only after all months are saved, so a save that changed another month's
        // budget or memo is noticed here.
        ASSERT_TRUE(FillBudgetList(grid, &locks, &memo, p.year, p.month, basisDay, rowMap));
        EXPECT_EQ(memo, QStringLiteral("%1월 메모 'ok'").arg(p.month));
        // Columns 1, 2, 3: the third, second and first month before; none before November 2023.
        const auto before = [&](double first, double step) {
            QStringList cells;
            // For February 2024 i is 3 and the food cells are 100, 101 and 102. For December 2023
            // i is 1, so the first two cells are blank and the third is 100.
            for (int back = 3; back >= 1; --back)
                cells << (i - back >= 0 ? Money(first + step * (i - back)) : QString());
            return cells;
        };
        const double food = 100 + i, home = 10 + i, income = 1000 + i, savings = 5 + i;
        // The starts and steps passed to before follow from these parts: expenses begin at 100 +
        // 10 and grow by 2, income less expenses begins at 890 and falls by 1, and less savings it
        // begins at 885 and falls by 2.
        const double expenses = food + home;
        // The shares of the food and of all expenses in their budgets of 200 + i; the income is
        // 20 % of 5,000 in every month.
        static const char* const foodShares[months] = {"50", "50", "50", "51", "51", "51", "51", "52", "52", "52", "52", "53", "53", "53"};
        // With i = 3, food is 103 of 203, or 50.7, shown as 51; all expenses are 116 of 203, or
        // 57.1, shown as 57. Home has no budget, so the total's budget is that of food alone.
        static const char* const expenseShares[months] = {"55", "56", "56", "57", "58", "59", "59", "60", "61", "61", "62", "63", "63", "64"};
        const QString percent = QString::fromUtf8(foodShares[i]) + QStringLiteral(" %");
        // Home and the savings line were saved with no budget typed: budget and share are blank,
        // but the remainder is the whole sum as a negative amount. The two balance rows show
        // neither remainder nor share.
        EXPECT_EQ(grid.AllRows().join(QLatin1Char('\n')).toStdString(),
                  QStringList({
                      Cells(QStringLiteral("식비"), before(100, 1) + QStringList{Money(200 + i), Money(food), Money(200 + i - food), percent}),
                      Cells(QStringLiteral("주거"), before(10, 1) + QStringList{QString(), Money(home), Money(-home), QString()}),
                      Cells(QStringLiteral("[수입합계]"), before(1000, 1) + QStringList{Money(5000), Money(income), Money(5000 - income),
                                                                                        QStringLiteral("20 %")}),
                      Cells(QStringLiteral("[지출합계]"), before(110, 2) + QStringList{Money(200 + i), Money(expenses), Money(200 + i - expenses),
                                                                                       QString::fromUtf8(expenseShares[i]) + QStringLiteral(" %")}),
                      Cells(QStringLiteral("[수입-지출]"), before(890, -1) + QStringList{Money(5000 - 200 - i), Money(income - expenses), QString(), QString()}),
                      Cells(QStringLiteral("[저축,투자이체]"), before(5, 1) + QStringList{QString(), Money(savings), Money(-savings), QString()}),
                      Cells(QStringLiteral("[수입-지출-저축,투자이체]"),
                            before(885, -2) + QStringList{Money(5000 - 200 - i), Money(income - expenses - savings), QString(), QString()}),
                  })
                      .join(QLatin1Char('\n'))
                      .toStdString());
        // Rows 3, 4 and 6 are the expense total and the two balances, which are worked out from
        // other rows. The categories, the income and the savings line, rows 0, 1, 2 and 5, stay
        // unlocked.
        EXPECT_EQ(locks.rows, (QSet<int>{3, 4, 6}));
        EXPECT_EQ(rowMap.value(BudgetRow::Net), 6);
    }
    EXPECT_TRUE(boxes.Texts().isEmpty());

    // Twelve keys in 2024, each with a row for both categories, the income and the savings line.
    EXPECT_EQ(Rows(QStringLiteral("select count(distinct yearmonth), count(*) from t_buget where yearmonth between 202401 and 202412")),
              QStringLiteral("12|48"));
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_buget_memo where yearmonth between 202401 and 202412")), QStringLiteral("12"));
}

// The months differ in length, February 2024 has 29 days, and a basis day of 31 lies beyond the
// end of the shorter ones, so the periods' edges are tried where they are hardest to place.
INSTANTIATE_TEST_SUITE_P(BasisDays, BudgetAcrossYear, ::testing::Values(0, 1, 25, 31),
    [](const ::testing::TestParamInfo<int>& param) { return "Day" + std::to_string(param.param); });

TEST_F(MasterDataTest, BudgetOfTheMonthBeforeIsCopiedOverTheShownOne)
{
    const BudgetBook book;
    Transaction(QDate(2024, 3, 5), book.lunch, 1, 850);
    MemoryList grid = Grid();
    QMap<int, int> rowMap;
    QString memo;
    ASSERT_TRUE(FillBudgetList(grid, nullptr, &memo, 2024, 2, 1, rowMap));
    grid.SetItemText(rowMap[book.food], BudgetColumn::Budget, QStringLiteral("1,000"));
    grid.SetItemText(rowMap[book.home], BudgetColumn::Budget, QStringLiteral("0"));
    ASSERT_TRUE(SaveBudget(grid, 202402, QStringLiteral("2월")));
    // The income and savings lines, under -1 and -2, are stored as 0 although nothing was typed in
    // them.
    EXPECT_EQ(Rows(QStringLiteral("select item, bmoney from t_buget where yearmonth=202402 order by pkey")),
              QStringLiteral("%1|1000\n%2|0\n-1|0\n-2|0").arg(book.food).arg(book.home));

    ASSERT_TRUE(FillBudgetList(grid, nullptr, &memo, 2024, 3, 1, rowMap));
    // March has no stored budget at all, so the remainder is blank too; a category whose budget is
    // stored as 0 would show -850 there.
    EXPECT_EQ(grid.RowText(rowMap[book.food]), Cells(QStringLiteral("식비"), {{}, {}, {}, {}, QStringLiteral("850"), {}, {}}));
    // The null memo makes this a copy: February's budgets go over the rows of March, whose sums
    // stay. 850 spent in March against 1,000 leaves 150 and is 85 %.
    ASSERT_TRUE(FillBudgetList(grid, nullptr, nullptr, 2024, 2, 1, rowMap));
    EXPECT_EQ(grid.RowText(rowMap[book.food]), Cells(QStringLiteral("식비"), {{}, {}, {}, QStringLiteral("1,000"), QStringLiteral("850"), QStringLiteral("150"), QStringLiteral("85 %")}));
    EXPECT_EQ(grid.GetItemText(rowMap[book.home], BudgetColumn::Budget), QStringLiteral("0")) << "copied zero shows";
    EXPECT_EQ(grid.GetItemText(rowMap[BudgetRow::ExpenseTotal], BudgetColumn::Budget), QStringLiteral("1,000"));
    // It still holds the empty text from the load of March, not the memo saved for February.
    EXPECT_EQ(memo, QString()) << "the memo stays";
}

// Percentages are divided from the amounts themselves: 29 of 200 is 14.5, not the 14.4999… of a
// double, and halves round up.
TEST_F(MasterDataTest, BudgetPercentagesRoundExactHalvesUp)
{
    const BudgetBook book;
    Transaction(QDate(2024, 3, 5), book.lunch, 1, 29);
    Transaction(QDate(2024, 3, 5), book.rent, 1, 50);
    QMap<int, int> rowMap;
    const MemoryList grid = SavedBudgetGrid(book, 2024, 3, QStringLiteral("200"), QStringLiteral("400"), rowMap);
    EXPECT_EQ(grid.GetItemText(rowMap[book.food], BudgetColumn::Percent), QStringLiteral("15 %"));
    EXPECT_EQ(grid.GetItemText(rowMap[book.home], BudgetColumn::Percent), QStringLiteral("13 %")) << "12.5";
    // 79 of 600 is 13.17. The total's share is divided from the summed amounts, not put together
    // from the rounded 15 and 13 above.
    EXPECT_EQ(grid.GetItemText(rowMap[BudgetRow::ExpenseTotal], BudgetColumn::Percent), QStringLiteral("13 %")) << "79 of 600";
}

// With the two-decimal option an actual sum of 0.125 shows 0.13; what is left of a budget of 0.25
// and the share spent are worked out from the sum, not from its shown text (0.12 and 52 %).
TEST_F(MasterDataTest, RemainingAndSharesComeFromTheSumsNotTheirTwoDecimalTexts)
{
    const BudgetBook book;
    Transaction(QDate(2024, 3, 5), book.lunch, 1, 0.125);
    // The option is global: it has to be on while the fills format their amounts, and off again
    // afterwards so that other tests keep their whole numbers. The grid's texts are already made
    // by then.
    g_optDollorDot.SetInt(1);
    QMap<int, int> rowMap;
    const MemoryList grid = SavedBudgetGrid(book, 2024, 3, QStringLiteral("0.25"), QString(), rowMap);
    g_optDollorDot.SetInt(0);
    const int food = rowMap[book.food];
    EXPECT_EQ(grid.GetItemText(food, BudgetColumn::Actual), QStringLiteral("0.13"));
    // 0.25 less 0.125 is 0.125 and rounds up just as the actual sum does, so the two shown amounts
    // add up to 0.26, not to the budget.
    EXPECT_EQ(grid.GetItemText(food, BudgetColumn::Remaining), QStringLiteral("0.13"));
    EXPECT_EQ(grid.GetItemText(food, BudgetColumn::Percent), QStringLiteral("50 %"));
}

TEST_F(MasterDataTest, MonthWithoutMajorsLoadsItsOwnMemo)
{
    MemoryList grid = Grid();
    RowLocks locks;
    // The grid, row map, locks and memo all start with old content, so the fill has to clear each
    // of them even though it has no rows to add.
    locks.rows = {9};
    QMap<int, int> rowMap{{1, 0}};
    grid.InsertItem(0, QStringLiteral("old"));
    ASSERT_TRUE(SaveBudget(grid, 202405, QStringLiteral("5월 '메모'")));
    QString memo = QStringLiteral("4월 메모");
    ASSERT_TRUE(FillBudgetList(grid, &locks, &memo, 2024, 5, 1, rowMap));
    EXPECT_EQ(memo, QStringLiteral("5월 '메모'"));
    // Without majors the totals are missing too, and the fill still returns true.
    EXPECT_EQ(grid.GetItemCount(), 0);
    EXPECT_TRUE(rowMap.isEmpty());
    EXPECT_TRUE(locks.rows.isEmpty());
    ASSERT_TRUE(FillBudgetList(grid, &locks, &memo, 2024, 6, 1, rowMap));
    EXPECT_EQ(memo, QString());
}

TEST_F(MasterDataTest, FailedBudgetWriteIsReportedAndKeepsNothing)
{
    const BudgetBook book;
    MemoryList grid = Grid();
    QMap<int, int> rowMap;
    QString memo;
    ASSERT_TRUE(FillBudgetList(grid, nullptr, &memo, 2024, 2, 1, rowMap));
    grid.SetItemText(rowMap[book.food], BudgetColumn::Budget, QStringLiteral("1,000"));
    // This save creates the month's rows, so the later saves of the same month run the update
    // statements that the injected failures match.
    ASSERT_TRUE(SaveBudget(grid, 202402, QStringLiteral("first")));
    const QString before = Rows(QStringLiteral("select yearmonth, item, bmoney from t_buget order by pkey")) + Rows(QStringLiteral("select * from t_buget_memo"));

    MessageBoxRecorder boxes;
    grid.SetItemText(rowMap[book.food], BudgetColumn::Budget, QStringLiteral("2,000"));
    struct Case { const char* name; const char* statement; };
    // The first prefix also fits the memo's statement, since that table's name begins the same
    // way. The second fits the memo alone, so any budget rows changed in that save have to be
    // undone.
    for (const Case& c : {Case{"budget row", "update t_buget"}, Case{"memo", "update t_buget_memo"}}) {
        SCOPED_TRACE(c.name);
        // The lambda refers to c, which ends with the loop, so the injection must be taken out
        // again within the same pass.
        g_db.SetFailureInjection([&](const QString& s) { return s.startsWith(QString::fromUtf8(c.statement)); });
        EXPECT_FALSE(SaveBudget(grid, 202402, QStringLiteral("second")));
        g_db.SetFailureInjection({});
        EXPECT_EQ(boxes.Last(), QStringLiteral("예산 저장에 실패하였습니다."));
        EXPECT_EQ(Rows(QStringLiteral("select yearmonth, item, bmoney from t_buget order by pkey")) + Rows(QStringLiteral("select * from t_buget_memo")), before);
    }

    // A cell's text that is no amount reaches the book in no form: the save is refused.
    grid.SetItemText(rowMap[book.food], BudgetColumn::Budget, QStringLiteral("7,5,00'); delete from t_item; --"));
    EXPECT_FALSE(SaveBudget(grid, 202402, QStringLiteral("third")));
    EXPECT_EQ(boxes.Last(), QStringLiteral("식비 예산을 저장하지 못했습니다.\n\n") + AmountRuleText());
    EXPECT_EQ(Rows(QStringLiteral("select yearmonth, item, bmoney from t_buget order by pkey")) + Rows(QStringLiteral("select * from t_buget_memo")), before);
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_item")), QStringLiteral("9"));
}

TEST_F(MasterDataTest, BudgetCellsWithoutSpendingOrWithNegativeAmounts)
{
    const BudgetBook book;
    Transaction(QDate(2024, 2, 10), book.rent, 1, -300);
    Transaction(QDate(2024, 2, 10), book.pay, 0, 0);
    QMap<int, int> rowMap;
    const MemoryList grid = SavedBudgetGrid(book, 2024, 2, QStringLiteral("500"), QStringLiteral("-100"), rowMap);
    EXPECT_EQ(grid.RowText(rowMap[book.food]), Cells(QStringLiteral("식비"), {{}, {}, {}, QStringLiteral("500"), {}, {}, {}})) << "no spending: no remainder";
    // -100 less -300 is 200, so negative amounts follow the usual subtraction, but no share is
    // shown for them.
    EXPECT_EQ(grid.RowText(rowMap[book.home]), Cells(QStringLiteral("주거"), {{}, {}, {}, QStringLiteral("-100"), QStringLiteral("-300"), QStringLiteral("200"), {}}));
    // Income of 0 leaves the balance rows empty, though there are expenses.
    EXPECT_EQ(grid.GetItemText(rowMap[BudgetRow::ExpenseTotal], BudgetColumn::Actual), QStringLiteral("-300"));
    // A transaction of 0 is still a sum and shows 0, whereas food, with no transactions, shows a
    // blank.
    EXPECT_EQ(grid.GetItemText(rowMap[BudgetRow::Income], BudgetColumn::Actual), QStringLiteral("0"));
    EXPECT_EQ(grid.GetItemText(rowMap[BudgetRow::Balance], BudgetColumn::Actual), QString());
    EXPECT_EQ(grid.GetItemText(rowMap[BudgetRow::Net], BudgetColumn::Actual), QString());
}
}
