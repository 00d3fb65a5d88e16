/*
 * Turns a month and a pixel area into cell rectangles, colours and strings. The edge arrays from
 * SplitColumns and SplitRows link drawing and mouse handling: CellRect builds a cell from them and
 * HitCell searches them, so both need the same arrays to agree. FirstShownDay gives the date of
 * the top left cell, and CellOfDate goes the other way, from a date to its cell. No state is kept
 * here: the scroll position, the date and the wheel remainder belong to the caller and come in as
 * arguments.
 */
#include "book/ui/CalendarLayout.h"

#include "book/ICalData.h"
#include "store/DataHelpers.h"

#include <algorithm>

namespace CalLayout {

// Hands out the remainder one pixel at a time from the left, so the last edge lands exactly on
// left + width. Width 100 from 0 gives cw 14 and rest 2: edges 0, 15, 30, 44, 58, 72, 86, 100.
ColumnEdges SplitColumns(int left, int width)
{
    width = std::max(width, 0);
    const int cw = width / 7;
    int rest = width % 7;
    ColumnEdges edges{};
    edges[0] = left;
    for (size_t i = 1; i < edges.size(); ++i) {
        edges[i] = edges[i - 1] + cw + (rest > 0 ? 1 : 0);
        if (rest > 0)
            --rest;
    }
    return edges;
}

RowEdges SplitRows(int top, int height, int weeks)
{
    // At least one week keeps the division below from dividing by zero; at most kMaxWeeks keeps
    // the rows within the array.
    weeks = std::clamp(weeks, 1, kMaxWeeks);
    height = std::max(height, 0);
    const int rh = height / weeks;
    int rest = height % weeks;
    RowEdges edges{};
    edges[0] = top;
    for (size_t i = 1; i < edges.size(); ++i) {
        // Unused rows get zero height at the bottom edge, so the last array element is the bottom
        // for any number of weeks.
        if (static_cast<int>(i) > weeks) {
            edges[i] = edges[i - 1];
            continue;
        }
        edges[i] = edges[i - 1] + rh + (rest > 0 ? 1 : 0);
        if (rest > 0)
            --rest;
    }
    return edges;
}

QRect Edges(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

// Leaves the pixel on each inner edge free for the grid line. With edges 0, 15, 30 column 0 covers
// pixels 0 to 14 and column 1 covers 16 to 29. Row and col must lie inside the arrays, as nothing
// checks them here.
QRect CellRect(const ColumnEdges& cols, const RowEdges& rows, int row, int col)
{
    const auto c = static_cast<size_t>(col);
    const auto r = static_cast<size_t>(row);
    return Edges(col == 0 ? cols[0] : cols[c] + 1, row == 0 ? rows[0] : rows[r] + 1, cols[c + 1], rows[r + 1]);
}

bool HitCell(const ColumnEdges& cols, const RowEdges& rows, int weeks, QPoint point, int* row, int* col)
{
    int hitCol = -1;
    for (size_t i = 0; i + 1 < cols.size(); ++i) {
        // Both comparisons are strict, so a point on an edge belongs to neither neighbour: with
        // edges 0, 15, 30 an x of 15 hits nothing.
        if (cols[i] < point.x() && point.x() < cols[i + 1]) {
            hitCol = static_cast<int>(i);
            break;
        }
    }
    int hitRow = -1;
    for (int j = 0; j < std::min(weeks, kMaxWeeks); ++j) {
        const auto r = static_cast<size_t>(j);
        if (rows[r] < point.y() && point.y() < rows[r + 1]) {
            hitRow = j;
            break;
        }
    }
    // A hit in one direction alone counts as a miss, so the caller gets either a full cell or -1
    // twice.
    if (hitCol < 0 || hitRow < 0)
        hitCol = hitRow = -1;
    if (row)
        *row = hitRow;
    if (col)
        *col = hitCol;
    return hitRow >= 0;
}

// Placed from the right edge: widths 67, 67 and 65 with gaps of 2 pixels, and 2 pixels left free
// at the right.
HeaderButtons ButtonRects(const QRect& inner)
{
    const int right = inner.x() + inner.width();
    const int top = inner.y() + 1;
    const int bottom = inner.y() + inner.height() - 1;
    return {Edges(right - 205, top, right - 138, bottom), Edges(right - 136, top, right - 69, bottom),
            Edges(right - 67, top, right - 2, bottom)};
}

// The weekday runs from 1 for Sunday to 7 for Saturday, so a month that starts on a Wednesday (4)
// goes back 3 days.
CKoreanDate FirstShownDay(const CKoreanDate& date)
{
    CKoreanDate first(date);
    first.SetDate(date.GetYear(), date.GetMonth(), 1);
    // Before year 3 nothing is shown, so there is always a Sunday to go back to.
    first.AddSolar(0, 0, -(first.GetDayOfWeek() - 1));
    return first;
}

// x is the column and y the week row, both counted from 0.
QPoint CellOfDate(const CKoreanDate& date)
{
    return QPoint(date.GetDayOfWeek() - 1, date.GetWeekOfMonth() - 1);
}

bool IsFlagged(const CKoreanDate& day)
{
    // The flag comes through the out parameter; the returned holiday state is not wanted here.
    bool flagged = false;
    day.IsHoliday(&flagged);
    return flagged;
}

QColor DayNumberColor(const CKoreanDate& day)
{
    bool flagged = false;
    if (day.IsHoliday(&flagged))
        return QColor(kHolidayDay);
    if (flagged)
        return QColor(kFlaggedDay);
    if (day.GetDayOfWeek() == 7)
        return QColor(kSaturdayDay);
    return QColor(kNormalDay);
}

QColor Inverted(const QColor& color)
{
    return QColor(255 - color.red(), 255 - color.green(), 255 - color.blue());
}

QString LunarText(const CKoreanDate& day)
{
    // A date outside the lunar tables has no lunar day (0).
    if (day.GetDay(CKoreanDate::Lunar) <= 0 || day.GetDay(CKoreanDate::Lunar) % 5 != 1)
        return {};
    return QStringLiteral("%1.%2").arg(day.GetMonth(CKoreanDate::Lunar)).arg(day.GetDay(CKoreanDate::Lunar));
}

QString DayNames(const CKoreanDate& day)
{
    QString names;
    if (!day.GetDayInfo(names))
        return {};
    return names;
}

// Line n of a values text belongs to line n of its labels text, so a change to one needs the same
// change in the other.
TotalsTexts Totals(int calMode, ICalData& data)
{
    auto values = [&data](int a, int b, int c) {
        return QStringLiteral("%1\n%2\n%3").arg(data.GetMonthTotal(a), data.GetMonthTotal(b), data.GetMonthTotal(c));
    };
    if (calMode == 1)
        return {QStringLiteral("수입:\n전체지출:\n저축/투자:"), values(5, 7, 3),
                QStringLiteral("카드지출:\n고정지출:\n전체-고정-저축/투자:"), values(0, 1, 4)};
    return {QStringLiteral("수입:\n전체지출:\n투자이체:"), values(5, 7, 6),
            QStringLiteral("카드지출:\n고정지출:\n전체-고정지출:"), values(0, 1, 2)};
}

QList<ItemLine> ItemLines(const _tagDayCell& item)
{
    QList<ItemLine> lines;
    if (!item.income.IsZero())
        lines.append({1, QStringLiteral("수입"), FormatMoney(item.income)});
    if (!item.expense.IsZero())
        lines.append({0, QStringLiteral("지출"), FormatMoney(item.expense)});
    if (!item.transfer.IsZero())
        lines.append({2, QStringLiteral("이체"), FormatMoney(item.transfer)});
    return lines;
}

// The thumb relates to the area as the area does to the full list: 10 items in 240 pixels give 240
// * 240 / 480 = 120. The product is taken in 64 bits so that it cannot overflow.
int ThumbHeight(int areaHeight, int items)
{
    if (items <= 0)
        return areaHeight;
    return static_cast<int>(qint64(areaHeight) * areaHeight / (qint64(items) * kItemHeight));
}

int KeepVisible(int items, int selected, int firstVisible, int areaHeight)
{
    if (items * kItemHeight <= areaHeight)
        return 0;
    // Bottom of the selected item measured from the top of the area. With area 100, selected 5 and
    // first 0 it is 288, so the first item moves on by 188 / 48 + 1 = 4.
    const int bottom = (selected - firstVisible + 1) * kItemHeight;
    if (bottom > areaHeight)
        firstVisible += (bottom - areaHeight) / kItemHeight + 1;
    // Also catches an area lower than one item, where the step above moves past the selection, and
    // a selection of -1, which gives 0.
    if (firstVisible > selected)
        firstVisible = std::max(selected, 0);
    return firstVisible;
}

int ItemsPerPage(int areaHeight)
{
    return std::max(1, areaHeight / kItemHeight);
}

bool StepDate(CKoreanDate& date, int years, int months, int days)
{
    // Worked out on a copy, because AddSolar can succeed and still land before kFirstYear.
    CKoreanDate moved(date);
    if (!moved.AddSolar(years, months, days) || moved.GetYear() < kFirstYear)
        return false;
    date = moved;
    return true;
}

int TakeWheelNotches(int& accumulated, int delta)
{
    if ((accumulated > 0 && delta < 0) || (accumulated < 0 && delta > 0))
        accumulated = 0;
    accumulated += delta;
    // Division rounds towards zero, so the part of a notch left over keeps its sign: 150 gives 1
    // and leaves 30, -150 gives -1 and leaves -30.
    const int notches = accumulated / kWheelNotch;
    accumulated -= notches * kWheelNotch;
    return notches;
}
}
