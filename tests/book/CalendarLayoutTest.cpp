/*
 * Checks the calendar's layout arithmetic and texts as plain values, without creating a widget.
 * The geometry tests chain the functions: SplitColumns and SplitRows give absolute edge positions,
 * and HitCell and CellRect read those edges back as cells. The colour test first fills the day
 * information that the lookups then consult, and the totals test reads numbered texts from a fake
 * source.
 */
#include "book/ui/CalendarLayout.h"
#include "calendar/DayInfo.h"
#include "book/tagDayCell.h"
#include "tests/book/FakeCalData.h"

#include <gtest/gtest.h>
#include <vector>

using namespace CalLayout;

namespace {
// Gives the gaps between neighbouring edges, so eight edges make seven widths; fewer than two
// edges give an empty result.
std::vector<int> Widths(const ColumnEdges& edges)
{
    std::vector<int> widths;
    for (size_t i = 1; i < edges.size(); ++i)
        widths.push_back(edges[i] - edges[i - 1]);
    return widths;
}
}

TEST(CalendarLayout, ColumnsAndRowsShareTheSpaceFirstOnesWider)
{
    // 703 is 7 * 100 + 3, so the spare pixels go one apiece to the first three columns; with 6 the
    // base width is 0 and the last column gets nothing.
    EXPECT_EQ(Widths(SplitColumns(0, 703)), (std::vector<int>{101, 101, 101, 100, 100, 100, 100}));
    EXPECT_EQ(Widths(SplitColumns(0, 700)), (std::vector<int>(7, 100)));
    EXPECT_EQ(Widths(SplitColumns(0, 6)), (std::vector<int>{1, 1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(SplitColumns(10, 703)[7], 713);

    const RowEdges rows = SplitRows(80, 100, 6);
    EXPECT_EQ((std::vector<int>(rows.begin(), rows.end())), (std::vector<int>{80, 97, 114, 131, 148, 164, 180}));
    const RowEdges four = SplitRows(0, 400, 4);
    EXPECT_EQ(four[4], 400);
    EXPECT_EQ(four[5], 400) << "edges past the last week repeat the bottom";
    EXPECT_EQ(four[6], 400);
}

TEST(CalendarLayout, WeeksOfAMonth)
{
    struct Case {
        const char* name;
        int year, month, weeks;
    };
    // Blank days before the 1st count towards the weeks: August 2026 has 6 of them, and 6 + 31 =
    // 37 days need a sixth row, while February 2015 has none and fills exactly four.
    for (const Case& c : {Case{"February 2015 starts on a Sunday, 28 days", 2015, 2, 4},
                          Case{"August 2026: 31 days from a Saturday", 2026, 8, 6},
                          Case{"May 2023", 2023, 5, 5},
                          Case{"December 2026", 2026, 12, 5}}) {
        EXPECT_EQ(CKoreanDate(c.year, c.month, 1).GetWeeksInMonth(), c.weeks) << c.name;
    }
    const CKoreanDate first = FirstShownDay(CKoreanDate(2023, 5, 17));
    EXPECT_EQ(first.GetDayNumber(), CKoreanDate::DayNumber(2023, 4, 30)) << "the grid starts on the Sunday before";
    // The point holds column, then row: 17 May is 17 days after 30 April, and 17 = 2 * 7 + 3.
    EXPECT_EQ(CellOfDate(CKoreanDate(2023, 5, 17)), QPoint(3, 2));
}

TEST(CalendarLayout, HitTestMissesGridLinesAndOutside)
{
    const ColumnEdges cols = SplitColumns(0, 703);
    const RowEdges rows = SplitRows(80, 500, 5);
    struct Case {
        const char* name;
        QPoint point;
        int row, col;
    };
    for (const Case& c : {Case{"inside the first cell", {50, 90}, 0, 0}, Case{"on a vertical line", {101, 90}, -1, -1},
                          Case{"on a horizontal line", {50, 180}, -1, -1}, Case{"last cell", {650, 560}, 4, 6},
                          Case{"left outer edge", {0, 90}, -1, -1}, Case{"above the grid", {50, 40}, -1, -1},
                          Case{"below the last week", {50, 581}, -1, -1}}) {
        // Starting from 9 shows that a miss writes -1 to both outputs instead of leaving them
        // alone.
        int row = 9, col = 9;
        EXPECT_EQ(HitCell(cols, rows, 5, c.point, &row, &col), c.row >= 0) << c.name;
        EXPECT_EQ(row, c.row) << c.name;
        EXPECT_EQ(col, c.col) << c.name;
    }
    EXPECT_EQ(CellRect(cols, rows, 0, 0), QRect(0, 80, 101, 100)) << "the outer row and column start on the edge";
    // Inner cells begin one pixel past their lines at 101 and 180 and stop before the next ones at
    // 202 and 280, which leaves 100 by 99.
    EXPECT_EQ(CellRect(cols, rows, 1, 1), QRect(102, 181, 100, 99));

    const HeaderButtons buttons = ButtonRects(QRect(2, 2, 699, 46));
    // Buttons are placed from the right: the area ends at 2 + 699 = 701, next stops 2 pixels short
    // of that, and 2 pixels separate the neighbours.
    EXPECT_EQ(buttons.next, QRect(634, 3, 65, 44));
    EXPECT_EQ(buttons.today, QRect(565, 3, 67, 44));
    EXPECT_EQ(buttons.prev, QRect(496, 3, 67, 44));
}

TEST(CalendarLayout, DayNumberColours)
{
    LoadBuiltinDayInfo();
    AddUserDayInfo({12, 9, 2, CKoreanDate::Solar, QStringLiteral("결혼기념일")});
    AddUserDayInfo({12, 13, 2, CKoreanDate::Solar, QStringLiteral("생일")});
    AddUserDayInfo({12, 10, 0, CKoreanDate::Solar, QStringLiteral("이름만")});
    struct Case {
        const char* name;
        int year, month, day;
        QRgb color;
        bool flagged;
    };
    // The holiday colour wins over Saturday and over the flag, so the flag is checked separately:
    // Sunday 13 December stays red yet still reports it.
    for (const Case& c : {Case{"weekday", 2026, 12, 8, kNormalDay, false},
                          Case{"Saturday", 2026, 12, 5, kSaturdayDay, false},
                          Case{"Sunday", 2026, 12, 6, kHolidayDay, false},
                          Case{"holiday on a Saturday", 2026, 10, 3, kHolidayDay, false},
                          Case{"flagged weekday", 2026, 12, 9, kFlaggedDay, true},
                          Case{"flagged Sunday stays red", 2026, 12, 13, kHolidayDay, true},
                          Case{"anniversary without the flag", 2026, 12, 10, kNormalDay, false}}) {
        const CKoreanDate date(c.year, c.month, c.day);
        EXPECT_EQ(DayNumberColor(date).rgb(), c.color) << c.name;
        EXPECT_EQ(IsFlagged(date), c.flagged) << c.name;
    }
    EXPECT_EQ(DayNames(CKoreanDate(2026, 12, 9)), QStringLiteral("결혼기념일"));
    EXPECT_EQ(DayNames(CKoreanDate(2026, 12, 25)), QStringLiteral("성탄절"));
    EXPECT_EQ(DayNames(CKoreanDate(2026, 12, 8)), QString());
    EXPECT_EQ(Inverted(QColor(kHolidayDay)).rgb(), qRgb(35, 255, 255));
    EXPECT_EQ(Inverted(QColor(kNormalDay)).rgb(), qRgb(255, 255, 255));
}

TEST(CalendarLayout, LunarTextOnEveryFifthLunarDay)
{
    // Walks seven consecutive days and expects a text on lunar days 1 and 6; below, 26 = 5 * 5 + 1
    // fits the same rhythm and 20 does not.
    CKoreanDate date(2026, 1, 1, CKoreanDate::Lunar);
    const std::vector<QString> expected{QStringLiteral("1.1"), {}, {}, {}, {}, QStringLiteral("1.6"), {}};
    for (const QString& text : expected) {
        EXPECT_EQ(LunarText(date), text) << date.Format(CKoreanDate::Lunar).toStdString();
        date.AddSolar(0, 0, 1);
    }
    EXPECT_EQ(LunarText(CKoreanDate(2026, 12, 20, CKoreanDate::Lunar)), QString());
    EXPECT_EQ(LunarText(CKoreanDate(2026, 11, 26, CKoreanDate::Lunar)), QStringLiteral("11.26"));
    EXPECT_EQ(LunarText(CKoreanDate(2080, 1, 1)), QString()) << "no lunar reading beyond the tables";
}

TEST(CalendarLayout, ItemLinesAndTheirTooltip)
{
    _tagDayCell income;
    income.income = Money::FromInteger(1000);
    EXPECT_EQ(FormatDayTotals(income), QStringLiteral("수입 1,000\n지출  \n이체 "));

    _tagDayCell all;
    all.income = Money::FromInteger(2500000);
    all.expense = *Money::Parse(u"32000.5");
    all.transfer = Money::FromInteger(-100000);
    all.memo = QStringLiteral("점심");
    const QList<ItemLine> lines = ItemLines(all);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].label, QStringLiteral("수입"));
    EXPECT_EQ(lines[0].amount, QStringLiteral("2,500,000"));
    EXPECT_EQ(lines[0].icon, 1);
    EXPECT_EQ(lines[1].label, QStringLiteral("지출"));
    EXPECT_EQ(lines[1].amount, QStringLiteral("32,000.5"));
    EXPECT_EQ(lines[1].icon, 0);
    EXPECT_EQ(lines[2].amount, QStringLiteral("-100,000"));
    EXPECT_EQ(lines[2].icon, 2);

    _tagDayCell memoOnly;
    memoOnly.memo = QStringLiteral("메모");
    // Lines come from the amounts, so an empty list does not mean an empty day; IsEmpty also looks
    // at the memo.
    EXPECT_TRUE(ItemLines(memoOnly).isEmpty());
    EXPECT_FALSE(memoOnly.IsEmpty()) << "a memo alone is an item";
    memoOnly.Reset();
    EXPECT_TRUE(memoOnly.IsEmpty());
}

TEST(CalendarLayout, MonthTotalsFollowTheCalendarMode)
{
    FakeCalData source;
    // Numbered texts reveal which total lands on which line. Between the two modes the third line
    // of each block changes source: t6 becomes t3, and t2 becomes t4.
    for (int i = 0; i < 8; ++i)
        source.totals << QStringLiteral("t%1").arg(i);
    const TotalsTexts investment = Totals(0, source);
    EXPECT_EQ(investment.labels1, QStringLiteral("수입:\n전체지출:\n투자이체:"));
    EXPECT_EQ(investment.values1, QStringLiteral("t5\nt7\nt6"));
    EXPECT_EQ(investment.labels2, QStringLiteral("카드지출:\n고정지출:\n전체-고정지출:"));
    EXPECT_EQ(investment.values2, QStringLiteral("t0\nt1\nt2"));
    const TotalsTexts savings = Totals(1, source);
    EXPECT_EQ(savings.labels1, QStringLiteral("수입:\n전체지출:\n저축/투자:"));
    EXPECT_EQ(savings.values1, QStringLiteral("t5\nt7\nt3"));
    EXPECT_EQ(savings.labels2, QStringLiteral("카드지출:\n고정지출:\n전체-고정-저축/투자:"));
    EXPECT_EQ(savings.values2, QStringLiteral("t0\nt1\nt4"));
}

TEST(CalendarLayout, WheelStepsAddUpToWholeNotches)
{
    struct Case {
        const char* name;
        std::vector<int> deltas;
        std::vector<int> notches;
    };
    // A notch is 120 units, and the caller's accumulator carries the rest between calls: three
    // steps of 40 make one notch and the fourth starts again at 40. A change of direction drops
    // the rest: after 100, the -30 counts alone, and -30 - 100 = -130 gives -1, where a plain sum
    // of -30 would give 0.
    for (const Case& c : {Case{"one notch back", {120}, {1}}, Case{"one notch forward", {-120}, {-1}},
                          Case{"touchpad steps", {40, 40, 40, 40}, {0, 0, 1, 0}},
                          Case{"a fast flick", {360}, {3}},
                          Case{"a turn back starts afresh", {100, -30, -100}, {0, 0, -1}}}) {
        int accumulated = 0;
        std::vector<int> got;
        for (const int delta : c.deltas)
            got.push_back(TakeWheelNotches(accumulated, delta));
        EXPECT_EQ(got, c.notches) << c.name;
    }
}

TEST(CalendarLayout, ItemScrolling)
{
    EXPECT_EQ(ThumbHeight(40, 1), 33);
    EXPECT_EQ(ThumbHeight(96, 4), 48);
    EXPECT_EQ(KeepVisible(2, 1, 0, 96), 0) << "everything fits";
    // The arguments are item count, selected item, first shown item and area height; the result is
    // the new first item, which moves just when the selection would be out of view.
    EXPECT_EQ(KeepVisible(5, 2, 0, 130), 1) << "the selected item ends below the area";
    EXPECT_EQ(KeepVisible(5, 3, 0, 96), 3);
    EXPECT_EQ(KeepVisible(5, 1, 3, 96), 1) << "the selected item lies above the first shown";
    EXPECT_EQ(ItemsPerPage(100), 2);
    EXPECT_EQ(ItemsPerPage(30), 1);

    CKoreanDate date(3, 1, 1);
    EXPECT_FALSE(StepDate(date, 0, 0, -1));
    EXPECT_EQ(date.GetDayNumber(), CKoreanDate::DayNumber(3, 1, 1));
    // One month leads to 1 February and 30 days more to 3 March, as that February has 28 days. The
    // refused step above left the date unchanged.
    EXPECT_TRUE(StepDate(date, 0, 1, 30));
    EXPECT_EQ(date.GetDayNumber(), CKoreanDate::DayNumber(3, 3, 3));
}
