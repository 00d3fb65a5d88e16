#pragma once
#include <QDateTime>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

// The rules of printing that need no printer: which pages a run prints, the progress texts, the
// placeholders of page headers and footers, the ruled table's geometry and where a picture goes.
// Lengths are device units of the printer unless a name says otherwise.

// A job's maximum page while it does not know its page count.
constexpr int kUnknownMaxPage = 0xFFFF;

// The page range the print dialog gave.
struct PrintRange {
    bool allPages = true;
    int fromPage = 1;
    int toPage = 1;
};

// The pages of one print run in printing order. All pages are the job's minimum to maximum page;
// an explicit range is clamped to them and runs backwards when from is above to. A job that never
// learned its page count prints page 1 only.
QList<int> PlanPages(const PrintRange& range, int minPage, int maxPage);

// The progress window's texts: "%d %%" of the pages done; the time left from the milliseconds
// one page took so far (previous is kept for a single page); the page line, cut to 79 characters.
QString PrintPercentText(int done, int count);
QString PrintTimeLeftText(int count, int done, qint64 msPerPage, const QString& previous);
QString PrintPageText(int done, int count, const QString& timeLeft);
QString PrintingText(const QString& jobName, const QString& device, const QString& place);

// A length given in device units of a 600-dpi printer, for a printer of dpi; a positive length
// stays at least 1.
int DeviceUnits(int unitsAt600, int dpi);
// Millimetres in device units.
int MillimetresToDevice(int millimetres, int dpi);

// The date and time texts of page headers and footers, and the placeholders replaced in order:
// "_DATE_", "_TIME_", "_PAGE_", "_PAGES_".
QString PrintDateText(const QDateTime& moment);
QString PrintTimeText(const QDateTime& moment);
QString ReplacePrintPlaceholders(QString text, const QString& date, const QString& time, int page, int pages);

// Left edge of each column from the table's left edge, then the table's width: the running sums
// of the screen widths scaled so the table spans width. Empty when the widths sum to 0 or less.
QList<int> ScaleColumnPositions(const QList<int>& widths, int width);
// What one column needs to print, device units with the gaps beside the rules. A number column
// is one of dates and amounts (see ColumnIsNumbers); another is a text column.
struct ColumnNeeds {
    // The screen width; 0 or less hides the column.
    int screen = 0;
    bool textColumn = false;
    // A number column: the room of each of its dates and amounts whole.
    QList<int> numbers;
    // A number column: the room of its title whole and of its other texts' first four characters.
    // A text column: the room its texts and title need to show their first four characters (a
    // shorter text whole).
    int text = 0;
};
// Whether a column is one of dates and amounts: a right-aligned one is, as the lists show their
// amounts; another when its dates and amounts outnumber its other texts, so that a name of digits
// alone ("1004") does not make a column of names one of amounts. A column without texts is one.
bool ColumnIsNumbers(bool alignedRight, qsizetype datesAndAmounts, qsizetype otherTexts);
// The positions as ScaleColumnPositions gives them, where every shown column is at least cut wide
// (the room of a text cut to "…") and the columns take what they need in this order: the text
// columns their first characters, the number columns their titles, then their dates and amounts.
// Where all of it fits, the room above it is shared by the screen widths. Short of room, the
// number columns share what the others leave so that as many dates and amounts as fit print
// whole, the columns on the left first where it makes no difference; what that leaves fills the
// narrowest of the others up to one level, so that only the rest are cut. Where not even the
// titles fit, then not even the first characters, those give way in turn.
QList<int> FitColumnPositions(const QList<ColumnNeeds>& columns, int cut, int width);
// An amount or a share: a sign, digits with separators, a decimal point, an optional "%".
bool IsAmountText(QStringView text);
// A cell that prints whole or not at all: a date (year, month and day joined by "-", "/" or ".")
// or an amount (a sign, digits with separators, a decimal point, an optional "%").
bool IsDateOrAmountText(QStringView text);

// Rows that fit into the height with rows rowHeight high and 1 unit apart, one kept free; at
// least 1.
int RowsPerPage(int height, int rowHeight);
int PageCountFor(int rows, int rowsPerPage);

// Heights a page's header block and footer need.
struct PageBlocks {
    int header = 0;
    int footer = 0;
};

// How a ruled list splits into pages.
struct ListPagePlan {
    int rowsPerPage = 1;
    int pageCount = 1;
    // The tallest header block and footer of any page: rows start below the one on every page
    // and end above the other.
    PageBlocks reserved;
    // False when not one row fits between them.
    bool room = true;
};

// body is the work area's height less the title row; blocks(page, pages) measures one page's
// header block and footer with its real page numbers. Since the page count depends on the
// header's height and the header on the page count, the heights only grow until every page's
// blocks fit.
ListPagePlan PlanListPages(int rowCount, int rowHeight, int body, const std::function<PageBlocks(int page, int pages)>& blocks);

// Where a picture of the given size goes on a page with the drawing rectangle, below a top gap
// of textHeight (the 24-point caption font's height): 85 % of the work width, keeping its
// proportions, smaller when it would run off the page, centred. Empty for an empty picture.
QRect BitmapPrintRect(QSize bitmap, const QRect& drawRect, int textHeight, int dpi);

// Page margins in millimetres.
struct MarginsMM {
    int left = 10;
    int top = 10;
    int right = 10;
    int bottom = 10;
};

constexpr int kMaxMarginMM = 300;
bool MarginInRange(int millimetres);
// True when the margins leave some of the printable area (millimetres) to print on.
bool MarginsLeaveArea(const MarginsMM& margins, const QSizeF& printableMM);
// What the user is told when they do not.
QString NoPrintableAreaText();
// What the user is told when the header and footer leave no room for a row.
QString NoRoomForRowsText();
