#pragma once
#include "manage/rules/CChartData.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class IListControl;

// The rules of the report page, without a window: its ten report kinds, what each place in the
// kind list does, the titles, the blank major names and the chart's data set.

// What one place of the kind list does. Only running the report goes by the code (the kind
// list's item data); everything else goes by the place.
struct ReportKind {
    enum Drill { NoDrill, DrillMajor, DrillMinor };
    enum Chart { NoChart, PieOrBar, Monthly };

    int code;
    const char* text;
    // Column 1 sorts by amount, else as text ignoring case.
    bool moneyColumn1;
    // The year list is shown and the report reads the selected year.
    bool yearly;
    Drill drill;
    Chart chart;
    // The extra functions menu offers all four entries, else only the two deletions.
    bool allExtras;
    // Where the amounts start: the sum row and the deletions look from here on.
    int firstAmountColumn;
    // The export's number columns: these two (-1 none), or every column from the first to 99.
    int numberColumns[2];
    bool numberColumnsTo99;
};

constexpr int kReportKindCount = 10;
// The kind at a place of the list; nullptr outside 0 to 9.
const ReportKind* ReportKindAt(int position);

// Runs the builder of the kind code: the period (six numbers), the transaction type (0 income,
// 1 expense, 2 transfer) and the year as it needs them. The builder's own result.
bool RunReportCode(int code, const int period[6], int type, int year, IListControl* list);

// The title of prints, exports and charts. period is null when the period edits were refused;
// the kinds that name a period then have no title.
QString ReportTitle(int position, const int* period, int year, const QDate& today);

// The number columns of the export (a column maps to itself), empty for no kind.
QMap<int, int> ExportNumberColumns(int position);

// The by-minor reports name a major only on its first row: every empty column-0 cell takes the
// nearest text above it, so that sorting or deleting rows keeps each row's major name. Rows
// above the first name stay empty.
void FillBlankColumn0(IListControl& list);

// The period a monthly report summed for the year: from the start of accounting month 1 to the
// end of accounting month 12.
void AccountingYear(int year, int basisDay, int period[6]);

// The chart's data set of the report on display at a place. Rows taken: every row but the sum
// row, and only the selected ones when two or more are selected. A monthly report gives twelve
// month labels and a series per row in units of 10,000; a period report a pie (one label
// "금액", a series per row) or a bar chart (one series "금액", a label per row).
void BuildChartData(int position, const IListControl& list, const QString& title, bool pie, CChartData& data);
// The message when the data set cannot make a chart; empty when it can.
QString ChartDataProblem(const CChartData& data);

// A pie drawn from a data set (one label, a value per series): the negative sums are left out and
// named in the note under the pie; each slice shows its share of the rest, and one under 2 % shows
// it only in the legend, so that no labels lie over each other.
struct PieSlice {
    QString name;
    double value = 0;
    // "12.3%"; empty when the slices add up to 0.
    QString share;
    bool labelled = false;
};
struct PieChart {
    QList<PieSlice> slices;
    // "음수인 항목은 원그래프에서 뺐습니다: …", empty when no sum is negative.
    QString note;
};
PieChart PieOf(const CChartData& data);

// A chart value as the chart reads it: two decimals at most, no trailing zeros ("2.5", "20").
QString ChartValueText(double value);
// The data set as a table of texts: (labels + 1) rows, (series + 1) columns; row 0 holds the
// series names, column 0 the labels, cell (0, 0) is empty.
QList<QStringList> ChartTable(const CChartData& data);
