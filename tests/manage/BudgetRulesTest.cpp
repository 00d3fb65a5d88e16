/*
 * Checks three budget rules by calling them directly with values: where the cursor goes in a grid
 * with locked rows, which accounting month a start date belongs to, and the texts built for a year
 * and month. The first two run as parameterized suites, in which a case struct carries input and
 * expected result and one test body compares them. The last is a plain test. No state passes from
 * one case to the next.
 */
#include "manage/rules/BudgetRules.h"
#include "store/BudgetStore.h"

#include <gtest/gtest.h>
#include <ostream>

// Cells in failure messages as (row, column).
inline void PrintTo(const GridCell& cell, std::ostream* out)
{
    *out << "(" << cell.row << ", " << cell.column << ")";
}

namespace {
// The budget grid's shape: two categories, the income line, two computed totals, the savings line
// and the last computed total (locked rows 3, 4 and 6).
constexpr int kLastRow = 6;

// Seven rows by eight columns, so cells run from (0, 0) to (6, 7). The first predicate names the
// editable column, the second the locked rows.
GridShape BudgetShape()
{
    return GridShape{7, 8, [](int column) { return column == BudgetColumn::Budget; }, [](int row) { return row == 3 || row == 4 || row == 6; }};
}

struct MoveCase {
    const char* name;
    GridCell from;
    bool backward;
    GridCell to;
};

// GoogleTest finds this overload through the namespace of its argument, so it must stay beside the
// struct. Failures then show the case name instead of raw bytes.
void PrintTo(const MoveCase& c, std::ostream* out)
{
    *out << c.name;
}

class GridMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(GridMoves, LandOnTheNextCellThatTheKeyReaches)
{
    const MoveCase& c = GetParam();
    EXPECT_EQ(NextGridCell(BudgetShape(), c.from, c.backward), c.to);
}

// Forward past column 7 lands on the Budget column of the next open row: from (2, 7) rows 3 and 4
// are skipped, giving (5, 4). Backward past column 0 lands on the last column instead: (5, 0)
// gives (2, 7). With no open row left, forward ends on the last cell although its row is locked.
INSTANTIATE_TEST_SUITE_P(Tab, GridMoves,
                         ::testing::Values(MoveCase{"NextColumn", {0, 4}, false, {0, 5}},
                                           MoveCase{"PastTheLastColumnToTheNextRowsBudget", {0, 7}, false, {1, 4}},
                                           MoveCase{"OverLockedRowsToTheNextOpenRow", {2, 7}, false, {5, 4}},
                                           MoveCase{"PastTheLastOpenRowToTheLastCell", {5, 7}, false, {kLastRow, 7}},
                                           MoveCase{"TheLastCellStays", {kLastRow, 7}, false, {kLastRow, 7}},
                                           MoveCase{"BackToThePreviousColumn", {1, 4}, true, {1, 3}},
                                           MoveCase{"BeforeColumnZeroToThePreviousOpenRow", {5, 0}, true, {2, 7}},
                                           MoveCase{"BeforeRowZeroToItsLastEditableColumn", {0, 0}, true, {0, 4}}),
                         [](const auto& param) { return std::string(param.param.name); });

struct MonthCase {
    const char* name;
    const char* start;
    int basisDay;
    // Year times 100 plus month, so March 2023 is 202303.
    int key; // 0: no month
};

void PrintTo(const MonthCase& c, std::ostream* out)
{
    *out << c.name;
}

class BudgetMonths : public ::testing::TestWithParam<MonthCase> {};

// The page shows the accounting month its start date belongs to, not the calendar month of it.
TEST_P(BudgetMonths, OfThePeriodStart)
{
    const MonthCase& c = GetParam();
    AccountingMonth month;
    const bool found = BudgetMonthOfStart(QString::fromLatin1(c.start), c.basisDay, &month);
    // The month is read only when the date was accepted; a refused date compares as 0.
    EXPECT_EQ(found ? month.Key() : 0, c.key);
}

// The same date can belong to two months: 2023-03-01 is March with basis day 1, but February with
// day 31, because February has no 31st and its period starts a day after its end. An incomplete or
// impossible date yields no month.
INSTANTIATE_TEST_SUITE_P(Start, BudgetMonths,
                         ::testing::Values(MonthCase{"CalendarMonth", "2023-03-01", 1, 202303},
                                           MonthCase{"FebruaryStartsOnMarchFirstWithDay31", "2023-03-01", 31, 202302},
                                           MonthCase{"MarchStartsOnItsDay31", "2023-03-31", 31, 202303},
                                           MonthCase{"Day25", "2008-09-25", 25, 200809},
                                           MonthCase{"LastDayOfMonth", "2023-02-28", 0, 202302},
                                           MonthCase{"NoDay", "2023-03", 1, 0},
                                           MonthCase{"NoSuchDay", "2023-02-30", 1, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(BudgetHeadings, CountBackOverTheYear)
{
    // Three settled months, then the budget and the settlement of the month asked for. From
    // February 2024 that reaches back to November 2023, across the year's end.
    EXPECT_EQ(BudgetMonthHeadings(2024, 2), (QStringList{QStringLiteral("2023년 11월 결산"), QStringLiteral("2023년 12월 결산"),
                                                         QStringLiteral("2024년 1월 결산"), QStringLiteral("2024년 2월 예산"),
                                                         QStringLiteral("2024년 2월 결산")}));
    EXPECT_EQ(BudgetPrintTitle(2024, 2), QStringLiteral("2024년 2월 예산/결산"));
}

} // namespace
