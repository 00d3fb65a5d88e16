#pragma once
#include "calendar/CKoreanDate.h"
#include "book/tagDayCell.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <array>

class ICalData;

// The month calendar's geometry, colours and texts, worked out without painting.
namespace CalLayout {
constexpr int kItemHeight = 48;      // one item of a day
constexpr int kLineHeight = 16;      // one sum line of an item
constexpr int kScrollShift = 7;      // items move right by this when the scroll strip shows
constexpr int kSplitterStrip = 3;    // the draggable strip at the right edge
constexpr int kWheelNotch = 120;     // one wheel notch turns one page
constexpr int kFirstYear = 3;        // the calendar never shows an earlier year
constexpr int kMaxWeeks = 6;

constexpr QRgb kNormalDay = qRgb(0, 0, 0);
constexpr QRgb kHolidayDay = qRgb(220, 0, 0);
constexpr QRgb kSaturdayDay = qRgb(0, 0, 150);
constexpr QRgb kFlaggedDay = qRgb(0, 128, 255);
constexpr QRgb kShownMonth = qRgb(255, 255, 255);
constexpr QRgb kOtherMonth = qRgb(230, 230, 230);
constexpr QRgb kFlagRing = qRgb(255, 0, 0);
constexpr QRgb kMemoTitle = qRgb(0, 0, 255);

// Edges are GDI-style: a column spans x from edge i up to, not including, edge i + 1.
using ColumnEdges = std::array<int, 8>;
using RowEdges = std::array<int, kMaxWeeks + 1>;

// The 7 columns over width pixels: the first width % 7 columns are one pixel wider.
ColumnEdges SplitColumns(int left, int width);
// The week rows over height pixels, likewise; edges past weeks repeat the bottom.
RowEdges SplitRows(int top, int height, int weeks);
// The rectangle of edges left, top (inclusive) to right, bottom (exclusive).
QRect Edges(int left, int top, int right, int bottom);
// A cell inside the grid lines (the first row and column start on the outer edge).
QRect CellRect(const ColumnEdges& cols, const RowEdges& rows, int row, int col);
// The cell under a point; false (both -1) on a grid line or outside the grid.
bool HitCell(const ColumnEdges& cols, const RowEdges& rows, int weeks, QPoint point, int* row, int* col);

// The three header buttons inside the header's inner rectangle.
struct HeaderButtons {
    QRect prev;
    QRect today;
    QRect next;
};
HeaderButtons ButtonRects(const QRect& inner);

// The Sunday on or before the first of the date's month: the first cell of the grid.
CKoreanDate FirstShownDay(const CKoreanDate& date);
// Week row and column (0 = Sunday) of a date in its own month's grid.
QPoint CellOfDate(const CKoreanDate& date);

// A holiday in red, else a day the user flagged in light blue, else Saturday in navy, else black.
QColor DayNumberColor(const CKoreanDate& day);
// What the selected day's number turns into while the calendar has the keyboard.
QColor Inverted(const QColor& color);
bool IsFlagged(const CKoreanDate& day);
// "month.day" of the lunar date on lunar days 1, 6, 11, 16, 21 and 26; else empty.
QString LunarText(const CKoreanDate& day);
// The holiday and anniversary names of the day, empty when none.
QString DayNames(const CKoreanDate& day);

// The two totals boxes of the header: labels and values, one line each.
struct TotalsTexts {
    QString labels1;
    QString values1;
    QString labels2;
    QString values2;
};
// calMode 0 shows investment transfers and all minus fixed expenses, 1 savings and the rest.
TotalsTexts Totals(int calMode, ICalData& data);

// One sum line of an item: picture 0 expense, 1 income, 2 transfer.
struct ItemLine {
    int icon;
    QString label;
    QString amount;
};
// The sums that are not 0, in the order income, expense, transfer.
QList<ItemLine> ItemLines(const _tagDayCell& item);

// Height of the scroll thumb of an item area too low for its items.
int ThumbHeight(int areaHeight, int items);
// The first item to show so that the selected one is in view.
int KeepVisible(int items, int selected, int firstVisible, int areaHeight);
// Whole items that fit into the area, at least one.
int ItemsPerPage(int areaHeight);

// Moves the date (solar arithmetic, day clamped to the month's end); refused, date untouched,
// when the result would lie before year 3.
bool StepDate(CKoreanDate& date, int years, int months, int days);
// Adds a wheel delta and takes whole notches out: > 0 back (PgUp), < 0 forward (PgDn). A turn
// in the other direction starts counting afresh.
int TakeWheelNotches(int& accumulated, int delta);
}
