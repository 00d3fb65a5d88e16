/*
 * Checks the report rules on small in-memory lists: blank first-column cells, titles, accounting
 * years, chart data and percentage shares. The list tests fill a MemoryList through Fill, let the
 * rules change it or turn it into CChartData with BuildChartData, and compare plain texts. From
 * CChartData the path goes on to PieOf for slices, ChartTable for the value grid and
 * ChartDataProblem for the reason nothing can be drawn. The title, year and number tests call
 * their function directly from tables of cases. The tests share no state, but steps within one
 * test can depend on the selection or rows left by earlier steps.
 */
#include "controls/rules/ListRows.h"
#include "manage/rules/ReportRules.h"
#include "store/ReportLists.h"
#include "tests/support/MemoryList.h"

#include <gtest/gtest.h>

namespace {
// A list of the given columns; each row's texts separated by "|", item data in order.
void Fill(MemoryList& list, const QStringList& headings, const QStringList& rows, const QList<qint64>& data = {})
{
    for (int column = 0; column < headings.size(); ++column)
        list.InsertColumn(column, headings[column], IListControl::AlignLeft, 80);
    // An empty first cell is written as a leading "|", since the split keeps empty parts. A row
    // may have fewer texts than there are headings; its remaining columns are then not set.
    for (int row = 0; row < rows.size(); ++row) {
        const QStringList cells = rows[row].split(QLatin1Char('|'));
        list.InsertItem(row, cells[0]);
        for (int column = 1; column < cells.size(); ++column)
            list.SetItemText(row, column, cells[column]);
        // Rows beyond the end of data get row + 100, so without data rows 0, 1, 2 carry 100, 101,
        // 102. A test that needs a recognised sum row has to pass kSumRowData itself.
        list.SetItemData(row, data.value(row, row + 100));
    }
}

// The pie's slices as their shares read.
QStringList Shares(const CChartData& data)
{
    QStringList shares;
    for (const PieSlice& slice : PieOf(data).slices)
        shares << slice.share;
    return shares;
}

QStringList Column0(const MemoryList& list)
{
    QStringList texts;
    for (int row = 0; row < list.GetItemCount(); ++row)
        texts << list.GetItemText(row, 0);
    return texts;
}
}

TEST(ReportRules, EmptyMajorCellsTakeTheNameAboveThem)
{
    // Row 0 is blank with nothing above it and must stay blank. Rows 2 and 3 are blank in
    // succession, so the name has to carry across more than one row, and 주거 must then replace 식비
    // as the name carried on.
    MemoryList list;
    Fill(list, {QStringLiteral("대분류"), QStringLiteral("소분류")},
         {QStringLiteral("|고아"), QStringLiteral("식비|점심"), QStringLiteral("|저녁"), QStringLiteral("|간식"), QStringLiteral("주거|월세"),
          QStringLiteral("|관리비")});
    FillBlankColumn0(list);
    EXPECT_EQ(Column0(list), (QStringList{QString(), QStringLiteral("식비"), QStringLiteral("식비"), QStringLiteral("식비"), QStringLiteral("주거"),
                                          QStringLiteral("주거")}));
    // The minor names are left alone.
    EXPECT_EQ(list.GetItemText(3, 1), QStringLiteral("간식"));
}

TEST(ReportRules, TitlesByPlace)
{
    const int period[6] = {2024, 1, 5, 2024, 2, 4};
    const QDate today(2024, 6, 15);
    // Places 0, 1 and 6 to 9 print the period and give an empty title when it is null. Places 2 to
    // 4 use only the year and place 5 only today's date, so both columns agree there. Places -1
    // and 10 lie just outside the range and give an empty title.
    const struct {
        int position;
        const char* withPeriod;
        const char* refused;
    } cases[] = {
        {-1, "", ""},
        {0, "대분류 합계(2024/1/5 ~ 2024/2/4)", ""},
        {1, "소분류 합계(2024/1/5 ~ 2024/2/4)", ""},
        {2, "2023년 월별 대분류 합계", "2023년 월별 대분류 합계"},
        {3, "2023년 월별 소분류 합계", "2023년 월별 소분류 합계"},
        {4, "2023년 거래 속성별 합계", "2023년 거래 속성별 합계"},
        {5, "대차대조표 (2024년6월15일)", "대차대조표 (2024년6월15일)"},
        {6, "손익계산서(대분류/거래) (2024/1/5 ~ 2024/2/4)", ""},
        {7, "손익계산서(대분류/요약) (2024/1/5 ~ 2024/2/4)", ""},
        {8, "손익계산서(지출속성/거래) (2024/1/5 ~ 2024/2/4)", ""},
        {9, "손익계산서(지출속성/요약) (2024/1/5 ~ 2024/2/4)", ""},
        {10, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReportTitle(c.position, period, 2023, today), QString::fromUtf8(c.withPeriod)) << c.position;
        EXPECT_EQ(ReportTitle(c.position, nullptr, 2023, today), QString::fromUtf8(c.refused)) << c.position;
    }
}

TEST(ReportRules, AccountingYearRunsFromTheFirstToTheTwelfthAccountingMonth)
{
    // The period is year, month, day of the first day, then of the last, both inclusive. With
    // basis day 25 the year 2023 ends on 24 January 2024, the day before the next one starts.
    // Basis day 0 stands for the last day of the month, so 2024 runs from 31 January to 30 January
    // 2025.
    const struct {
        int year;
        int basisDay;
        std::array<int, 6> period;
    } cases[] = {
        {2008, 1, {2008, 1, 1, 2008, 12, 31}},
        // Accounting month 1 starts on the basis day of January, as the monthly reports sum it.
        {2023, 25, {2023, 1, 25, 2024, 1, 24}},
        {2024, 0, {2024, 1, 31, 2025, 1, 30}},
    };
    for (const auto& c : cases) {
        std::array<int, 6> period{};
        AccountingYear(c.year, c.basisDay, period.data());
        EXPECT_EQ(period, c.period) << c.year << " basis " << c.basisDay;
    }
}

TEST(ReportRules, ChartValuesKeepAtMostTwoDecimals)
{
    // Trailing zeros and a bare decimal point are dropped, so 20 reads "20" and 2.5 keeps one
    // decimal. In the last group 1250 / 10000 is exactly 0.125, which rounding half to even would
    // turn into 0.12.
    const struct {
        double value;
        const char* text;
    } cases[] = {{2.5, "2.5"}, {20, "20"}, {12.5, "12.5"}, {3, "3"}, {0.45, "0.45"}, {1.23456, "1.23"}, {0, "0"}, {-1234.5, "-1234.5"}, {100, "100"},
                 // 1,250 and 1,150 won in units of 10,000: exact halves round away from zero.
                 {1250 / 10000.0, "0.13"}, {1150 / 10000.0, "0.12"}, {-1250 / 10000.0, "-0.13"}};
    for (const auto& c : cases)
        EXPECT_EQ(ChartValueText(c.value), QString::fromUtf8(c.text)) << c.value;
}

TEST(ReportRules, MonthlyChartTakesTheSelectedRowsInUnitsOfTenThousand)
{
    // A by-minor monthly report: the minor name in column 1, January in column 2.
    MemoryList list;
    QStringList headings{QStringLiteral("분류"), QStringLiteral("소분류")};
    for (int month = 1; month <= 12; ++month)
        headings << QStringLiteral("%1월").arg(month);
    // The empty cells put 1,234,567 in column 13, which is December. The later rows stop early, so
    // their remaining months have no text and must count as 0.
    Fill(list, headings,
         {QStringLiteral("식비|점심|25,000|||||||||||1,234,567"), QStringLiteral("|저녁|200,000"), QStringLiteral("주거|월세|500,000|500,000"),
          QStringLiteral("합계||725,000|500,000")},
         {11, 12, 13, kSumRowData});

    struct Case {
        const char* name;
        QList<int> selected;
        QStringList series;
    };
    // Row 3 is the sum row, marked by kSumRowData. It never becomes a series, even when it is
    // selected as in the last case.
    const Case cases[] = {
        {"no selection: every row but the sum row", {}, {QStringLiteral("점심"), QStringLiteral("저녁"), QStringLiteral("월세")}},
        {"one selected row restricts nothing", {1}, {QStringLiteral("점심"), QStringLiteral("저녁"), QStringLiteral("월세")}},
        {"two selected rows only", {0, 1, 3}, {QStringLiteral("점심"), QStringLiteral("저녁")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the state of every row, not just the selected ones, so that no selection carries
        // over from the case before.
        for (int row = 0; row < list.GetItemCount(); ++row)
            list.SetItemSelected(row, c.selected.contains(row));
        CChartData data;
        // A pie is asked for here, yet the monthly report must refuse it: pie stays false and
        // keepType is true.
        BuildChartData(3, list, QStringLiteral("제목"), true, data);
        EXPECT_EQ(data.seriesNames, c.series);
        EXPECT_EQ(data.labels.size(), 12);
        EXPECT_EQ(data.labels.first(), QStringLiteral("1월"));
        EXPECT_EQ(data.labels.last(), QStringLiteral("12월"));
        EXPECT_TRUE(data.keepType);
        EXPECT_FALSE(data.pie);
        EXPECT_EQ(data.valueTitle, QStringLiteral("만원"));
        EXPECT_EQ(data.title, QStringLiteral("제목"));
        EXPECT_TRUE(ChartDataProblem(data).isEmpty());
    }

    CChartData data;
    // Rows 0, 1 and 3 are still selected from the last case, which is why the table below has only
    // 점심 and 저녁. Reordering the cases would change it.
    list.SetItemSelected(2, false);
    BuildChartData(3, list, QString(), false, data);
    const QList<QStringList> table = ChartTable(data);
    // Stops the test on a wrong size, because the lines below index up to table[12]. The 13 rows
    // are the series names and one row per month: 25,000 won reads 2.5, and 1,234,567 reads
    // 123.46.
    ASSERT_EQ(table.size(), 13);
    EXPECT_EQ(table[0], (QStringList{QString(), QStringLiteral("점심"), QStringLiteral("저녁")}));
    EXPECT_EQ(table[1], (QStringList{QStringLiteral("1월"), QStringLiteral("2.5"), QStringLiteral("20")}));
    EXPECT_EQ(table[2], (QStringList{QStringLiteral("2월"), QStringLiteral("0"), QStringLiteral("0")}));
    EXPECT_EQ(table[12], (QStringList{QStringLiteral("12월"), QStringLiteral("123.46"), QStringLiteral("0")}));
}

TEST(ReportRules, PeriodChartIsAPieOfSeriesOrABarOfLabels)
{
    MemoryList list;
    Fill(list, {QStringLiteral("대분류"), QStringLiteral("금액합")},
         {QStringLiteral("식비|30,000"), QStringLiteral("주거|1,000,000"), QStringLiteral("저축|400,000.5"), QStringLiteral("합계|1,430,000.5")},
         {6, 10, 12, kSumRowData});

    // The same three amounts are laid out in two ways. The pie has one label and three series of
    // one value each; the bar has one series with three values. Both stay in won, unlike the
    // monthly chart.
    CChartData pie;
    BuildChartData(0, list, QString(), true, pie);
    EXPECT_EQ(pie.labels, QStringList{QStringLiteral("금액")});
    EXPECT_EQ(pie.seriesNames, (QStringList{QStringLiteral("식비"), QStringLiteral("주거"), QStringLiteral("저축")}));
    EXPECT_EQ(pie.values, (QList<QList<double>>{{30000}, {1000000}, {400000.5}}));
    EXPECT_TRUE(pie.pie);
    EXPECT_FALSE(pie.keepType);
    EXPECT_EQ(pie.valueTitle, QStringLiteral("Won"));

    CChartData bar;
    BuildChartData(0, list, QString(), false, bar);
    EXPECT_EQ(bar.labels, (QStringList{QStringLiteral("식비"), QStringLiteral("주거"), QStringLiteral("저축")}));
    EXPECT_EQ(bar.seriesNames, QStringList{QStringLiteral("금액")});
    EXPECT_EQ(bar.values, (QList<QList<double>>{{30000, 1000000, 400000.5}}));
    EXPECT_FALSE(bar.pie);
    EXPECT_FALSE(bar.keepType);

    // Without rows there is nothing to draw; the report kinds without a chart give no data.
    MemoryList empty;
    Fill(empty, {QStringLiteral("대분류"), QStringLiteral("금액합")}, {});
    for (bool asPie : {true, false}) {
        CChartData none;
        BuildChartData(0, empty, QString(), asPie, none);
        EXPECT_EQ(ChartDataProblem(none), QStringLiteral("데이타가 없어서 그래프를 그릴수 없습니다.")) << asPie;
    }
    // This list does have rows, so the problem reported comes from report kind 5 and not from
    // missing data.
    CChartData sheet;
    BuildChartData(5, list, QString(), true, sheet);
    EXPECT_FALSE(ChartDataProblem(sheet).isEmpty());
}

// A pie shows the sums of 0 or more with their shares of those; the negative ones are named in
// its note. A slice under 2 % has no label of its own.
TEST(ReportRules, PieLeavesOutNegativeSums)
{
    CChartData data;
    data.AddLabel(QStringLiteral("금액"));
    const struct {
        const char* name;
        double value;
    } sums[] = {{"식비", 49}, {"환불", -50}, {"주거", 344}, {"잡비", 7}, {"이자", -0.5}, {"경조사", 0}};
    // Each series gets exactly one value, matching the single label, as in the pie that
    // BuildChartData makes.
    for (const auto& sum : sums)
        data.AddSeries(QString::fromUtf8(sum.name)).append(sum.value);

    // The whole is 49 + 344 + 7 + 0 = 400, without the negatives. So 49 gives 12.25 %, shown as
    // 12.3%, and 7 gives 1.75 %: it prints as 1.8% but is under 2 and loses its label. Zero still
    // gets a slice.
    const PieChart pie = PieOf(data);
    QStringList slices;
    for (const PieSlice& slice : pie.slices)
        slices << QStringLiteral("%1 %2 %3").arg(slice.name, slice.share, slice.labelled ? QStringLiteral("labelled") : QStringLiteral("legend only"));
    EXPECT_EQ(slices, (QStringList{QStringLiteral("식비 12.3% labelled"), QStringLiteral("주거 86.0% labelled"), QStringLiteral("잡비 1.8% legend only"),
                                   QStringLiteral("경조사 0.0% legend only")}));
    EXPECT_EQ(pie.note, QStringLiteral("음수인 항목은 원그래프에서 뺐습니다: 환불, 이자"));

    CChartData positive;
    positive.AddLabel(QStringLiteral("금액"));
    positive.AddSeries(QStringLiteral("식비")).append(100);
    EXPECT_EQ(PieOf(positive).note, QString());
}

// The shares a pie prints come from the report's amounts exactly: 12.25 % is a half, which the
// doubles of these amounts would make 12.2499….
TEST(ReportRules, PieSharesComeFromTheExactAmounts)
{
    // The amounts add up to 4,000,000,000,000,000.04, so the shares are exactly 12.25 % and 87.75
    // %. Both halves round up, and the printed shares therefore add up to 100.1.
    MemoryList list;
    Fill(list, {QStringLiteral("대분류"), QStringLiteral("금액합")},
         {QStringLiteral("식비|490,000,000,000,000.0049"), QStringLiteral("주거|3,510,000,000,000,000.0351")});
    CChartData data;
    BuildChartData(0, list, QString(), true, data);
    EXPECT_EQ(Shares(data), (QStringList{QStringLiteral("12.3%"), QStringLiteral("87.8%")}));
}

// With the two-decimal option a cell shows 0.13 for 0.125 and 0.01 for 0.005: the shares and the
// chart come from the amounts, not from the rounded texts (which would give 92.9% and 7.1%).
TEST(ReportRules, SharesAndChartsComeFromTheAmountsNotTheirShownTexts)
{
    MemoryList list;
    Fill(list, {QStringLiteral("대분류"), QStringLiteral("금액합"), QStringLiteral("비율")},
         {QStringLiteral("식비"), QStringLiteral("주거"), QStringLiteral("합계")});
    // The first text is what the cell shows, the second the exact amount behind it.
    list.SetItemAmountText(0, 1, QStringLiteral("0.13"), QStringLiteral("0.125"));
    list.SetItemAmountText(1, 1, QStringLiteral("0.01"), QStringLiteral("0.005"));
    // The total passed in is the exact 0.125 + 0.005 = 0.13. Then 0.125 / 0.13 is 96.15 % and
    // 0.005 / 0.13 is 3.85 %.
    SetRatioColumn(&list, 1, *Money::Parse(u"0.13"));
    EXPECT_EQ(list.GetItemText(0, 2), QStringLiteral("96.2%"));
    EXPECT_EQ(list.GetItemText(1, 2), QStringLiteral("3.8%"));
    // Fill gave the 합계 row the data 102 instead of kSumRowData, so the row is removed before the
    // chart is built from the remaining two.
    list.DeleteItem(2);
    CChartData data;
    BuildChartData(0, list, QString(), true, data);
    EXPECT_EQ(Shares(data), (QStringList{QStringLiteral("96.2%"), QStringLiteral("3.8%")}));
}
