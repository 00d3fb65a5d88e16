/*
 * Checks the arithmetic behind printing, without a printer: which pages to print, progress texts,
 * placeholders, resolution scaling, column positions, rows per page, picture placement and
 * margins. The functions called take plain numbers and texts and are compared with fixed results,
 * so the tables here are the specification to keep when a rule changes. Column tests build on one
 * another: first plain scaling by screen width, then fitting by what the columns need, then the
 * choice of amounts to keep whole when room is short. The list page tests likewise go from rows
 * per page to a plan that measures header and footer.
 */
#include "output/rules/PrintRules.h"

#include <gtest/gtest.h>

namespace {
// The range is {all pages, from, to}. With the first value true, from and to do not limit the
// pages: {true, 1, 1} with a maximum of 3 still prints 1, 2 and 3.
struct PageCase {
    const char* name;
    PrintRange range;
    int minPage;
    // May be 0, which is below the first page and gives no pages, or kUnknownMaxPage, where page 1
    // is the one page that can be planned.
    int maxPage;
    // In the order of printing, so a range from 3 to 1 expects 3, 2, 1.
    QList<int> pages;
};

class PlanPagesTest : public ::testing::TestWithParam<PageCase>
{
};

// An explicit range is first brought within the minimum and maximum: 2 to 9 of 3 pages becomes 2
// to 3, and 0 to 0 becomes page 1.
TEST_P(PlanPagesTest, PrintsThesePages)
{
    const PageCase& c = GetParam();
    EXPECT_EQ(PlanPages(c.range, c.minPage, c.maxPage), c.pages);
}

// The names become part of the test names, so they are limited to letters, digits and underscores
// and must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(
    Ranges, PlanPagesTest,
    ::testing::Values(PageCase{"all_pages_after_a_late_maximum", {true, 1, 1}, 1, 3, {1, 2, 3}},
                      PageCase{"explicit_range_clamped_to_the_count", {false, 2, 9}, 1, 3, {2, 3}},
                      PageCase{"range_below_the_first_page", {false, 0, 0}, 1, 3, {1}},
                      PageCase{"reversed_range_runs_backwards", {false, 3, 1}, 1, 3, {3, 2, 1}},
                      PageCase{"one_page", {true, 1, 1}, 1, 1, {1}},
                      PageCase{"unknown_maximum_prints_page_1_only", {true, 1, 1}, 1, kUnknownMaxPage, {1}},
                      PageCase{"unknown_maximum_from_page_3_prints_nothing", {false, 3, 5}, 1, kUnknownMaxPage, {}},
                      PageCase{"nothing_to_print", {true, 1, 1}, 1, 0, {}}),
    [](const ::testing::TestParamInfo<PageCase>& param) { return std::string(param.param.name); });

TEST(PrintProgressTest, PercentAndTimeLeft)
{
    // A single page: 100 % at once and no estimate.
    EXPECT_EQ(PrintPercentText(1, 1), QStringLiteral("100 %"));
    EXPECT_EQ(PrintTimeLeftText(1, 1, 0, QString()), QString());
    EXPECT_EQ(PrintPercentText(1, 3), QStringLiteral("33 %"));

    struct Case {
        int count, done;
        qint64 msPerPage;
        const char* text;
    };
    // The page counted as done is still included in the time left: page 1 of 3 at 30 s gives (3 -
    // 1 + 1) * 30 = 90 s, or 1 minute 30, and page 2 of 3 at 20 s gives 40 s. The last case is 200
    // * 1 s = 3 minutes 20.
    for (const Case& c : {Case{3, 1, 30000, "1 minuti, 30 secondi"}, Case{3, 2, 20000, "40 secondi"}, Case{3, 3, 500, "??"},
                          Case{3, 1, 0, "??"}, Case{200, 1, 1000, "3 minuti, 20 secondi"}})
        EXPECT_EQ(PrintTimeLeftText(c.count, c.done, c.msPerPage, QStringLiteral("old")), QString::fromUtf8(c.text)) << c.text;

    EXPECT_EQ(PrintPageText(2, 3, QStringLiteral("40 secondi")), QStringLiteral("Page 2 of 3, 40 secondi left to end .."));
    // The whole sentence would have 128 characters here; it is cut to 79.
    EXPECT_EQ(PrintPageText(1, 3, QString(100, QLatin1Char('x'))).size(), 79);
}

TEST(PrintPlaceholdersTest, EveryOccurrenceWithTheRealNumbers)
{
    // A month, day, hour and minute of one digit each, to show that they are padded with zeros.
    const QDateTime moment(QDate(2026, 3, 5), QTime(9, 7));
    EXPECT_EQ(PrintDateText(moment), QStringLiteral("2026/03/05"));
    EXPECT_EQ(PrintTimeText(moment), QStringLiteral("09:07"));
    // _PAGE_ stands in the text twice and both must be replaced, while _PAGES_ takes the count, 3,
    // and not the page number.
    EXPECT_EQ(ReplacePrintPlaceholders(QStringLiteral("페이지 _PAGE_ / _PAGES_ (_PAGE_) _DATE_ _TIME_"), PrintDateText(moment), PrintTimeText(moment), 2, 3),
              QStringLiteral("페이지 2 / 3 (2) 2026/03/05 09:07"));
}

TEST(DeviceUnitsTest, ScaledAgainst600Dpi)
{
    // Sizes are given in units of 600 dpi and multiplied by dpi / 600: 200 at 1200 dpi is 400, and
    // 8 at 300 dpi is 4.
    EXPECT_EQ(DeviceUnits(200, 600), 200);
    EXPECT_EQ(DeviceUnits(200, 1200), 400);
    EXPECT_EQ(DeviceUnits(8, 300), 4);
    // 1 * 72 / 600 would round down to 0. At least one unit is kept, so that a thin line or gap
    // does not vanish on a coarse device.
    EXPECT_EQ(DeviceUnits(1, 72), 1);
    // 10 mm / 25.4 * 600 = 236.2.
    EXPECT_EQ(MillimetresToDevice(10, 600), 236);
}

TEST(ColumnPositionsTest, ScreenWidthsScaledToTheWorkArea)
{
    struct Case {
        const char* name;
        QList<int> widths;
        int width;
        // The edges of the columns, one more than there are columns: the first is 0 and the last
        // the full width. An empty list means there is nothing to print.
        QList<int> positions;
    };
    // Edges are scaled from the running sum of widths, so rounding errors do not add up. With
    // three widths of 33 on 1000 units, the second edge is 66 * 1000 / 99 = 666 and the last
    // exactly 1000. A hidden column has both its edges at the same place.
    for (const Case& c : {Case{"proportions kept", {100, 50, 50}, 4000, {0, 2000, 3000, 4000}},
                          Case{"spans the width exactly", {33, 33, 33}, 1000, {0, 333, 666, 1000}},
                          Case{"hidden column", {0, 120}, 800, {0, 0, 800}},
                          Case{"negative width counts as hidden", {-5, 10}, 100, {0, 0, 100}},
                          Case{"zero widths print nothing", {0, 0}, 4000, {}},
                          Case{"no columns", {}, 4000, {}}})
        EXPECT_EQ(ScaleColumnPositions(c.widths, c.width), c.positions) << c.name;
}

// Columns from screen widths and the room of their dates and amounts only.
QList<ColumnNeeds> NumbersOnly(const QList<int>& widths, const QList<int>& number)
{
    QList<ColumnNeeds> columns;
    // A number of 0 or less, or one absent from a shorter list, makes a text column without
    // amounts. A positive one makes a number column with a single amount of that room. The title
    // needs no room in either.
    for (qsizetype i = 0; i < widths.size(); ++i)
        columns.append({widths[i], number.value(i) <= 0, number.value(i) > 0 ? QList<int>{number.value(i)} : QList<int>{}, 0});
    return columns;
}

struct FitCase {
    const char* name;
    QList<ColumnNeeds> columns;
    // The room a text column is left with when its text is cut.
    int cut;
    // The width all columns share. The positions expected end exactly there, unless the list is
    // empty.
    int width;
    QList<int> positions;
};

// googletest finds this by the argument's type and prints the case by name in a failure, instead
// of dumping its bytes.
void PrintTo(const FitCase& c, std::ostream* out)
{
    *out << c.name;
}

class FitColumnsTest : public ::testing::TestWithParam<FitCase>
{
};

// Columns first share the width by their screen widths, and one whose share is below its need is
// held at that need. With widths 100, 50, 50 on 4000 units and a need of 1500, the middle share of
// 1000 is too small. It gets 1500, and the other 2500 are shared 2 to 1, which gives the edges
// 1666 and 3166. Holding one column can push another below its need, so the sharing has to be
// repeated.
TEST_P(FitColumnsTest, EachColumnGetsWhatItNeedsInTurn)
{
    const FitCase& c = GetParam();
    // When the needs exceed the width, the aim is the largest number of whole amounts. After 100
    // for the name, 600 units remain for amounts of 200, 500, 200 and of 350, 350. Giving the
    // second column 350 and the first 250 prints four amounts whole, while 500 for the first would
    // keep only its three.
    EXPECT_EQ(FitColumnPositions(c.columns, c.cut, c.width), c.positions);
}

// {screen width, text column, room of the dates and amounts, room of the title or of the first
// characters}.
INSTANTIATE_TEST_SUITE_P(
    DatesAndAmounts, FitColumnsTest,
    ::testing::Values(FitCase{"wide_enough_keeps_the_proportions", NumbersOnly({100, 50, 50}, {0, 500, 0}), 100, 4000, {0, 2000, 3000, 4000}},
                      FitCase{"the_others_share_the_rest_by_their_widths", NumbersOnly({100, 50, 50}, {0, 1500, 0}), 100, 4000, {0, 1666, 3166, 4000}},
                      FitCase{"a_share_below_its_own_need_is_held_too", NumbersOnly({100, 100, 100}, {0, 1200, 1000}), 0, 3000, {0, 800, 2000, 3000}},
                      FitCase{"a_text_keeps_room_for_a_cut_text", NumbersOnly({1000, 10}, {0, 0}), 100, 1000, {0, 900, 1000}},
                      FitCase{"hidden_column_stays_hidden", NumbersOnly({0, 100, 100}, {500, 500, 0}), 50, 2000, {0, 0, 1000, 2000}},
                      FitCase{"short_of_room_the_texts_are_cut_first", NumbersOnly({100, 100, 100}, {0, 900, 600}), 100, 1000, {0, 100, 400, 1000}},
                      FitCase{"not_even_cut_texts_fit", NumbersOnly({100, 100}, {0, 500}), 600, 500, {0, 250, 500}},
                      FitCase{"not_even_cut_amounts_fit_and_share_alike", NumbersOnly({100, 100, 100}, {0, 500, 500}), 300, 500, {0, 300, 400, 500}},
                      FitCase{"zero_widths_print_nothing", NumbersOnly({0, 0}, {100, 100}), 10, 4000, {}}),
    [](const ::testing::TestParamInfo<FitCase>& param) { return std::string(param.param.name); });

// The yearly reports: a name, then amounts that fill the page at the smallest size. Before, the
// names were cut to "…" whenever the amounts did not fit beside a cut name.
INSTANTIATE_TEST_SUITE_P(
    NamesAndTitles, FitColumnsTest,
    ::testing::Values(
        FitCase{"a_name_keeps_its_first_characters_before_the_amounts_take_the_rest",
                {{100, true, {}, 300}, {100, false, {400}, 100}, {100, false, {400}, 100}}, 50, 1000, {0, 300, 700, 1000}},
        FitCase{"a_number_column_keeps_its_title_whole", {{100, true, {}, 100}, {100, false, {200}, 400}, {100, false, {200}, 400}}, 50, 1000, {0, 200, 600, 1000}},
        FitCase{"a_title_stays_whole_before_the_amounts_beside_it", {{100, true, {}, 100}, {100, false, {200}, 500}, {100, false, {600}, 100}}, 50, 1000, {0, 100, 600, 1000}},
        FitCase{"a_column_without_sums_keeps_its_title_whole", {{100, true, {}, 300}, {100, false, {}, 400}}, 50, 750, {0, 350, 750}},
        FitCase{"short_of_room_the_narrower_amounts_stay_whole",
                {{100, true, {}, 300}, {100, false, {300}, 0}, {100, false, {500}, 0}, {100, false, {320}, 0}}, 50, 1300, {0, 300, 600, 980, 1300}},
        FitCase{"titles_give_way_before_the_first_characters", {{100, true, {}, 300}, {100, false, {200}, 400}, {100, false, {200}, 400}}, 50, 800, {0, 300, 550, 800}},
        FitCase{"first_characters_wider_than_the_page_are_cut_as_before", {{100, true, {}, 900}, {300, false, {600}, 100}}, 50, 800, {0, 200, 800}},
        FitCase{"texts_alone_keep_their_first_characters", {{100, true, {}, 300}, {300, true, {}, 100}}, 50, 800, {0, 300, 800}},
        FitCase{"a_hidden_column_needs_nothing", {{0, false, {500}, 500}, {100, true, {}, 300}, {100, false, {300}, 300}}, 50, 1000, {0, 0, 500, 1000}}),
    [](const ::testing::TestParamInfo<FitCase>& param) { return std::string(param.param.name); });

// Short of room, the amounts used to be filled up to one level, so that columns alike were all cut
// where most of them fit whole. Each amount counts: {..., room of each date or amount, ...}.
INSTANTIATE_TEST_SUITE_P(
    AsManyAmountsWholeAsFit, FitColumnsTest,
    ::testing::Values(
        // Four months alike with room for two whole: the first two, the others share the rest.
        FitCase{"of_columns_alike_those_that_fit_print_whole_the_first_first",
                {{100, true, {}, 100}, {100, false, {300, 300}, 50}, {100, false, {300, 300}, 50}, {100, false, {300, 300}, 50}, {100, false, {300, 300}, 50}},
                50, 1000, {0, 100, 400, 700, 850, 1000}},
        FitCase{"the_column_with_more_amounts_stays_whole", {{100, true, {}, 100}, {100, false, {400}, 50}, {100, false, {400, 400, 400}, 50}}, 50, 700,
                {0, 100, 300, 700}},
        // Its widest amount gives way so that its narrower two and the two beside it print whole.
        FitCase{"a_column_gives_up_its_widest_amount_for_more_beside_it",
                {{100, true, {}, 100}, {100, false, {200, 500, 200}, 50}, {100, false, {350, 350}, 50}}, 50, 700, {0, 100, 350, 700}},
        FitCase{"amounts_as_narrow_as_the_title_are_whole_already",
                {{100, true, {}, 100}, {100, false, {150, 150, 400}, 150}, {100, false, {300, 300}, 50}}, 50, 600, {0, 100, 300, 600}}),
    [](const ::testing::TestParamInfo<FitCase>& param) { return std::string(param.param.name); });

TEST(ColumnPositionsTest, AColumnOfAmountsIsRightAlignedOrMostlyDatesAndAmounts)
{
    struct Case {
        const char* name;
        bool alignedRight;
        // The numbers of texts in the column that are dates or amounts, and below, of those that
        // are not.
        qsizetype datesAndAmounts;
        qsizetype otherTexts;
        bool numbers;
    };
    // Dates and amounts must outnumber the other texts: 3 against 3 is still a text column. Right
    // alignment decides on its own, whatever the texts are, and a column without any text counts
    // as numbers.
    for (const Case& c : {Case{"names with one of digits alone", false, 1, 7, false}, Case{"names and amounts alike", false, 3, 3, false},
                          Case{"dates", false, 30, 0, true}, Case{"amounts with a remark", false, 30, 1, true},
                          Case{"right-aligned with remarks only", true, 0, 4, true}, Case{"no texts", false, 0, 0, true}})
        EXPECT_EQ(ColumnIsNumbers(c.alignedRight, c.datesAndAmounts, c.otherTexts), c.numbers) << c.name;
}

TEST(ColumnPositionsTest, DatesAndAmountsAreKnownByTheirText)
{
    // Dates have three parts joined by the same separator, with one or two digits for month and
    // day. Amounts may have a sign, commas between groups of three digits, decimals and a percent
    // sign.
    for (const char* text : {"2026-03-28", "2026/3/5", "2026.03.28", "0", "1,234,567", "-12,345", "+5", "1,234.5", "-1.8%", "10.5%"})
        EXPECT_TRUE(IsDateOrAmountText(QString::fromUtf8(text))) << text;
    // The whole text must match. A date with a time or weekday, an amount with its currency, mixed
    // separators and other digits joined by hyphens are all ordinary texts.
    for (const char* text : {"", "급여", "-", "%", "2026-03", "2026-03-28 10:30", "2026-03-28(목)", "2026-03/28", "1,234원", ",123", "1.234,5",
                             "110-123-456789", "1e5"})
        EXPECT_FALSE(IsDateOrAmountText(QString::fromUtf8(text))) << text;
}

TEST(ListPagesTest, RowsSplitIntoWholePages)
{
    // 1000 units hold 1000 / 21 - 1 = 46 rows of height 20 spaced by 1.
    EXPECT_EQ(RowsPerPage(1000, 20), 46);
    // Even a height below one row gives 1, which keeps the division by rows per page valid.
    // Whether that row really fits is answered by the plan's room flag.
    EXPECT_EQ(RowsPerPage(10, 20), 1);
    EXPECT_EQ(PageCountFor(92, 46), 2);
    // 115 / 46 = 2.5, so the rows left over take a third page.
    EXPECT_EQ(PageCountFor(115, 46), 3);
    // An empty list still prints one page, with its header and footer.
    EXPECT_EQ(PageCountFor(0, 46), 1);
}

TEST(ListPagesTest, HeaderMeasuredWithTheRealPageCount)
{
    // The page text wraps onto a second line once the count has two digits.
    auto blocks = [](int page, int pages) { return PageBlocks{page >= 10 || pages >= 10 ? 200 : 100, 30}; };
    // 2130 units: with a 100-unit header 2000 / 21 - 1 = 94 rows a page, so 930 rows need 10
    // pages; the taller header leaves 89 rows a page, 11 pages.
    const ListPagePlan plan = PlanListPages(930, 20, 2130, blocks);
    EXPECT_EQ(plan.reserved.header, 200);
    EXPECT_EQ(plan.reserved.footer, 30);
    EXPECT_EQ(plan.rowsPerPage, 89);
    EXPECT_EQ(plan.pageCount, 11);
    // Checked with the final count, because a header measured with fewer pages could be taller now
    // and run into the rows.
    for (int page = 1; page <= plan.pageCount; ++page)
        EXPECT_LE(blocks(page, plan.pageCount).header, plan.reserved.header);

    // Few rows: one page, blocks as measured.
    const ListPagePlan small = PlanListPages(5, 20, 2130, blocks);
    // With 5 rows the first measurement already holds, so the header stays at 100 units.
    EXPECT_EQ(small.pageCount, 1);
    EXPECT_EQ(small.reserved.header, 100);
    EXPECT_TRUE(plan.room);
}

TEST(ListPagesTest, NoRoomWhenHeaderAndFooterLeaveLessThanOneRow)
{
    // Rows of 20 spaced by 1 in 2130 units: a header and footer of 2109 leave just one.
    struct Case {
        int header;
        int footer;
        bool room;
    };
    // 2079 + 30 leaves 21 units, just a row of 20 and its spacing of 1. One unit more leaves 20,
    // which is too little, whether the header or the footer takes it. 5000 is taller than the page
    // itself.
    for (const Case c : {Case{2079, 30, true}, Case{2080, 30, false}, Case{30, 2080, false}, Case{5000, 0, false}}) {
        const ListPagePlan plan = PlanListPages(30, 20, 2130, [&](int, int) { return PageBlocks{c.header, c.footer}; });
        EXPECT_EQ(plan.room, c.room) << c.header << " + " << c.footer;
    }
}

TEST(BitmapPrintRectTest, FittedKeepingProportions)
{
    struct Case {
        const char* name;
        QSize bitmap;
        QRect draw;
        // The height of the caption above the picture, 0 when there is none. A caption of 100
        // moves the top from 100 to 250, that is by its height and a gap of 50.
        int textHeight;
        int dpi;
        QRect target;
    };
    // A work rectangle ending at x = 4000 (4200 less 200) and 4800 high (gap 100 top and bottom).
    for (const Case& c : {Case{"85 % of the work width", {600, 400}, {0, 0, 4200, 4800}, 0, 600, {400, 100, 3400, 2266}},
                          Case{"below the caption gap", {600, 400}, {0, 0, 4200, 4800}, 100, 600, {400, 250, 3400, 2266}},
                          Case{"tall picture stays on the page", {100, 1000}, {0, 0, 4200, 4800}, 0, 600, {1870, 100, 460, 4600}},
                          Case{"insets scale with the resolution", {600, 400}, {0, 0, 8400, 9600}, 0, 1200, {800, 200, 6800, 4533}},
                          Case{"empty picture", {0, 0}, {0, 0, 4200, 4800}, 0, 600, {}}})
        EXPECT_EQ(BitmapPrintRect(c.bitmap, c.draw, c.textHeight, c.dpi), c.target) << c.name;
}

TEST(MarginsTest, RangeAndPrintableArea)
{
    EXPECT_TRUE(MarginInRange(0));
    // Both ends of the range, 0 and 300 mm, are allowed.
    EXPECT_TRUE(MarginInRange(300));
    EXPECT_FALSE(MarginInRange(301));
    EXPECT_FALSE(MarginInRange(-1));
    const QSizeF a4(200, 287);
    EXPECT_TRUE(MarginsLeaveArea(MarginsMM{10, 10, 10, 10}, a4));
    // The first and third margins are taken from the width, the second and fourth from the height.
    // Here 100 + 100 uses up all 200 mm, and an area of zero width is refused; below, 200 + 87
    // does the same to the height.
    EXPECT_FALSE(MarginsLeaveArea(MarginsMM{100, 10, 100, 10}, a4));
    EXPECT_FALSE(MarginsLeaveArea(MarginsMM{10, 200, 10, 87}, a4));
}
}
