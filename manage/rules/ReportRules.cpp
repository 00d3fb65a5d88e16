/*
 * Turns a position in the report list into what the report page needs: the store query, the title,
 * the numeric export columns and the chart data. Position and code are separate numbers; the table
 * kKinds links them, so a caller looks up the kind first and runs its code. Chart data is read
 * back from the filled list, which must therefore hold the report of the same position, and goes
 * through CChartData to the pie and table functions.
 */
#include "manage/rules/ReportRules.h"

#include "controls/rules/ListRows.h"
#include "platform/Numbers.h"
#include "store/AccountingPeriod.h"
#include "store/CategoryReports.h"
#include "store/DataHelpers.h"
#include "store/DbText.h"
#include "store/ListControl.h"
#include "store/StatementReports.h"

#include <iterator>

namespace {
using K = ReportKind;

// Places 7 and 8 run codes 8 and 7.
const ReportKind kKinds[kReportKindCount] = {
    {0, "기간별 대분류 합계", true, false, K::DrillMajor, K::PieOrBar, true, 1, {1, -1}, false},
    {1, "기간별 소분류 합계", false, false, K::DrillMinor, K::PieOrBar, true, 2, {2, -1}, false},
    {2, "1년단위 월별 대분류 합계", true, true, K::DrillMajor, K::Monthly, true, 1, {1, -1}, true},
    {3, "1년단위 월별 소분류 합계", false, true, K::DrillMinor, K::Monthly, true, 2, {2, -1}, true},
    {4, "1년단위 거래 속성별 합계", true, true, K::NoDrill, K::Monthly, false, 1, {1, -1}, true},
    {5, "대차 대조표", false, false, K::NoDrill, K::NoChart, false, 2, {2, 6}, false},
    {6, "손익계산서(대분류/거래)", false, false, K::NoDrill, K::NoChart, false, 2, {3, 7}, false},
    {8, "손익계산서(대분류/요약)", false, false, K::NoDrill, K::NoChart, false, 2, {3, 7}, false},
    {7, "손익계산서(지출속성/거래)", false, false, K::NoDrill, K::NoChart, false, 2, {3, 7}, false},
    {9, "손익계산서(지출속성/요약)", false, false, K::NoDrill, K::NoChart, false, 2, {3, 7}, false},
};

// p holds year, month and day of the start, then the same three of the end.
QString PeriodText(const int* p)
{
    return QStringLiteral("%1/%2/%3 ~ %4/%5/%6").arg(p[0]).arg(p[1]).arg(p[2]).arg(p[3]).arg(p[4]).arg(p[5]);
}

// A report cell's amount (an empty cell is 0).
Money CellAmount(const IListControl& list, int row, int column)
{
    return list.GetItemAmount(row, column);
}
}

const ReportKind* ReportKindAt(int position)
{
    // The index is the position, not the code: position 7 returns the kind with code 8.
    if (position < 0 || position >= kReportKindCount)
        return nullptr;
    return &kKinds[position];
}

bool RunReportCode(int code, const int period[6], int type, int year, IListControl* list)
{
    const int* p = period;
    // Codes 2 to 5 never read the period: the monthly reports go by year and the balance sheet
    // takes neither.
    switch (code) {
    case 0:
    case 1:
        // The flags run opposite ways: true asks for minors here, but for majors in
        // ReportCategoryByMonth.
        return ReportCategorySums(p[0], p[1], p[2], p[3], p[4], p[5], type, code == 1, list);
    case 2:
    case 3:
        return ReportCategoryByMonth(year, type, code == 2, list);
    case 4:
        return ReportMonthlyAttr(year, list);
    case 5:
        return ReportBalanceSheet(list);
    case 6:
        return ReportIncomeStatement(p[0], p[1], p[2], p[3], p[4], p[5], list);
    case 7:
        return ReportExpenseByAttr(p[0], p[1], p[2], p[3], p[4], p[5], list);
    case 8:
        return ReportCategoryTotals(p[0], p[1], p[2], p[3], p[4], p[5], list);
    case 9:
        return ReportAttrCategoryTotals(p[0], p[1], p[2], p[3], p[4], p[5], list);
    default:
        return false;
    }
}

QString ReportTitle(int position, const int* period, int year, const QDate& today)
{
    // Unlike RunReportCode this switches on the position. A null period gives an empty title only
    // where the title prints the period.
    switch (position) {
    case 0:
    case 1:
        if (!period)
            return {};
        return QStringLiteral("%1분류 합계(%2)").arg(position == 0 ? QStringLiteral("대") : QStringLiteral("소"), PeriodText(period));
    case 2:
    case 3:
        return QStringLiteral("%1년 월별 %2분류 합계").arg(year).arg(position == 2 ? QStringLiteral("대") : QStringLiteral("소"));
    case 4:
        return QStringLiteral("%1년 거래 속성별 합계").arg(year);
    case 5:
        return QStringLiteral("대차대조표 (%1년%2월%3일)").arg(today.year()).arg(today.month()).arg(today.day());
    case 6:
    case 7:
    case 8:
    case 9:
        if (!period)
            return {};
        // Passing both strings to one arg call fills the places in a single pass, so a % sequence
        // inside the first is not replaced by the second.
        return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(kKinds[position].text), PeriodText(period));
    default:
        return {};
    }
}

QMap<int, int> ExportNumberColumns(int position)
{
    QMap<int, int> columns;
    const ReportKind* kind = ReportKindAt(position);
    if (!kind)
        return columns;
    // The monthly kinds name only their first amount column and run on to 99: position 3 gives
    // columns 2 to 99.
    if (kind->numberColumnsTo99) {
        for (int column = kind->numberColumns[0]; column <= 99; ++column)
            columns.insert(column, column);
        return columns;
    }
    // -1 marks an unused place: position 0 gives column 1 alone, position 5 gives 2 and 6.
    for (int column : kind->numberColumns)
        if (column >= 0)
            columns.insert(column, column);
    return columns;
}

void FillBlankColumn0(IListControl& list)
{
    // Column 0 reading A, blank, B, blank becomes A, A, B, B. Blank rows before the first text
    // stay blank, as there is nothing to repeat.
    QString above;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        const QString text = list.GetItemText(row, 0);
        if (!text.isEmpty())
            above = text;
        else if (!above.isEmpty())
            list.SetItemText(row, 0, above);
    }
}

void AccountingYear(int year, int basisDay, int period[6])
{
    // The year runs from the start of accounting month 1 to the end of month 12, so its limits
    // follow the basis day.
    const QDate start = GetAccountingMonth(year, 1, basisDay).start;
    const QDate end = GetAccountingMonth(year, 12, basisDay).end;
    const int values[6] = {start.year(), start.month(), start.day(), end.year(), end.month(), end.day()};
    std::copy(std::begin(values), std::end(values), period);
}

void BuildChartData(int position, const IListControl& list, const QString& title, bool pie, CChartData& data)
{
    const ReportKind* kind = ReportKindAt(position);
    if (!kind || kind->chart == ReportKind::NoChart)
        return;
    // A selection narrows the chart to the selected rows; with none, all rows count. The sum row
    // is left out even when selected, since it would repeat the others' amounts.
    const bool selectedOnly = HasSelection(list);
    QList<int> rows;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        if (list.GetItemData(row) == kSumRowData || (selectedOnly && !list.IsItemSelected(row)))
            continue;
        rows.append(row);
    }
    data.title = title;
    // The by-minor reports name a row by its minor category in column 1.
    const int nameColumn = kind->firstAmountColumn - 1;
    const int firstAmount = kind->firstAmountColumn;

    if (kind->chart == ReportKind::Monthly) {
        data.valueTitle = QStringLiteral("만원");
        for (int month = 1; month <= 12; ++month)
            data.AddLabel(QStringLiteral("%1월").arg(month));
        // Each row becomes a series of twelve points. An amount of 1,250,000 is plotted as 125,
        // while the exact amount is kept beside it.
        for (int row : rows) {
            data.AddSeries(list.GetItemText(row, nameColumn));
            for (int month = 0; month < 12; ++month)
                data.AppendAmount(CellAmount(list, row, firstAmount + month), 10000.0);
        }
        return;
    }

    data.keepType = false;
    data.pie = pie;
    // A pie has one label and a series per row; the bar chart below turns this round, with one
    // series and a label per row.
    if (pie) {
        data.AddLabel(QStringLiteral("금액"));
        for (int row : rows) {
            data.AddSeries(list.GetItemText(row, nameColumn));
            data.AppendAmount(CellAmount(list, row, firstAmount));
        }
        return;
    }
    data.AddSeries(QStringLiteral("금액"));
    for (int row : rows) {
        data.AddLabel(list.GetItemText(row, nameColumn));
        data.AppendAmount(CellAmount(list, row, firstAmount));
    }
}

QString ChartDataProblem(const CChartData& data)
{
    // Without rows a pie or monthly chart lacks series, while a bar chart lacks labels, so both
    // lists are tested.
    if (data.labels.isEmpty() || data.seriesNames.isEmpty())
        return QStringLiteral("데이타가 없어서 그래프를 그릴수 없습니다.");
    return {};
}

PieChart PieOf(const CChartData& data)
{
    PieChart pie;
    QStringList negative;
    QList<Money> shown;
    Money total;
    for (qsizetype j = 0; j < data.seriesNames.size() && j < data.values.size(); ++j) {
        const double value = data.values[j].value(0);
        // The shares come from the report's exact amounts; a data set of values alone reads them
        // by the one rule.
        const QList<Money> exact = data.amounts.value(j);
        const Money amount = exact.isEmpty() ? MoneyOf(value) : exact.first();
        // Negative amounts are left out before the total is formed, so the shares refer to the
        // remaining slices: 300, 100 and -50 give a total of 400 and shares of 75 and 25 percent.
        if (amount.IsNegative()) {
            negative.append(data.seriesNames[j]);
            continue;
        }
        pie.slices.append({data.seriesNames[j], value, QString(), false});
        // Grows in step with pie.slices, not with the series, whose indexes drift apart once a
        // negative one is skipped.
        shown.append(amount);
        total += amount;
    }
    // The shares need a second pass because the total is known only after the last series.
    for (qsizetype i = 0; i < pie.slices.size(); ++i) {
        PieSlice& slice = pie.slices[i];
        // When all slices are 0 there is no total to divide by, so shares stay empty and nothing
        // is labelled.
        const bool positive = total > Money();
        slice.share = positive ? FormatPercent(shown[i], total, 1) + QLatin1Char('%') : QString();
        // A slice is labelled from 2 percent of the total upwards, tested without dividing: of 400
        // units, 8 * 50 reaches 400 but 7 * 50 does not.
        slice.labelled = positive && shown[i].ToUnits() * 50 >= total.ToUnits();
    }
    if (!negative.isEmpty())
        pie.note = QStringLiteral("음수인 항목은 원그래프에서 뺐습니다: ") + negative.join(QStringLiteral(", "));
    return pie;
}

QString ChartValueText(double value)
{
    // The values of the monthly charts are amounts divided by 10,000: their halves are exact.
    QString text = FormatRounded(value, 2);
    // Zeros go before the point: 3.00 shrinks to "3." and then 3, and 12.50 to 12.5. The point
    // stops the loop, so 100.00 keeps the zeros of 100.
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QList<QStringList> ChartTable(const CChartData& data)
{
    QList<QStringList> table;
    table.append(QStringList{QString()} + data.seriesNames);
    for (qsizetype i = 0; i < data.labels.size(); ++i) {
        QStringList row{data.labels[i]};
        // A series shorter than the labels gives an empty cell, which keeps the later columns
        // under their own headings.
        for (const QList<double>& values : data.values)
            row.append(i < values.size() ? ChartValueText(values[i]) : QString());
        table.append(row);
    }
    return table;
}
