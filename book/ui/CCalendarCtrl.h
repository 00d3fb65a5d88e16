#pragma once
#include "calendar/CKoreanDate.h"
#include "book/ui/CalendarLayout.h"

#include <QFont>
#include <QPixmap>
#include <QStringList>
#include <QWidget>
#include <array>
#include <vector>

class CCalNumberEdit;
class ICalData;

// The item state of one visible cell, rebuilt by every paint.
struct _tagCalCell
{
    int nItems = 0;
    bool bScroll = false;
    QRect rcScroll;       // the scroll strip, empty when none
    QRect rcItems;        // the item area, empty when the day has no item
    int nFirstVisible = 0;
    int nSelected = -1;   // the selected item in item mode
};

// What the last paint drew: read by tests and by anything that describes the screen.
struct CalPaintedCell
{
    CKoreanDate day;
    QRect rect;
    QColor numberColor;
    bool ring = false;
    QString lunar;
    QString names;
    QStringList lines;    // "수입 1,000" per sum line, then the memo title
};
struct CalPaintLog
{
    QString title;
    CalLayout::TotalsTexts totals;
    // As drawn: in a narrow header the font shrinks and lines may be elided.
    CalLayout::TotalsTexts totalsShown;
    QList<QRect> totalsBoxes;
    int totalsPixels = 0;
    QStringList columnTitles;
    std::vector<CalPaintedCell> cells;
};

// The month view of calendar mode: a header with the month title, three buttons and the month
// totals, the weekday titles, and one cell per day with its number, lunar date, special-day names
// and the data source's sums and memo title. Clicks, keys and the wheel move the selected day;
// a click on the year or month opens an in-place editor; the strip at the right edge drags the
// splitter of the view behind it (splitterDragged).
class CCalendarCtrl : public QWidget
{
    Q_OBJECT
public:
    // The data source defaults to the program's one; the calendar never deletes it.
    explicit CCalendarCtrl(QWidget* parent = nullptr, ICalData* source = nullptr);
    ~CCalendarCtrl() override;

    CKoreanDate GetDate() const { return m_date; }
    ICalData* Data() const { return m_pData; }

    // Selected cell from the date, then ReloadIfNeeded.
    void UpdateSelection();
    // The source refreshes for the date (and refills the day panes); repaints after a reload.
    void ReloadIfNeeded();
    // Forced reload and repaint.
    void Refresh();
    // Forced reload that selects the given rows of the day panes (-1: the last); repaints when
    // the source reloaded. The day panes ask for it after each change.
    void Reload(int incomeSel, int spendingSel);
    void GoToday();
    // The calendar takes the keyboard for the items of today.
    void SelectToday();
    // Moves the date to the selected cell (a grey cell switches the month).
    void SelectCellDate();
    // (row, col) under a point; false (-1, -1) on a grid line or outside the grid.
    bool HitTest(QPoint point, int* row, int* col);
    bool GetCellRect(int row, int col, QRect& rect);
    void EditYear();
    void EditMonth();

    int SelectedRow() const { return m_nSelRow; }
    int SelectedColumn() const { return m_nSelCol; }
    bool IsItemMode() const { return m_bItemMode; }
    const _tagCalCell& Cell(int row, int col) const;
    int Weeks() const { return m_nWeeks; }
    const CalLayout::ColumnEdges& ColumnEdges() const { return m_nColX; }
    const CalLayout::RowEdges& RowEdges() const { return m_nRowY; }
    QRect YearRect() const { return m_rcYear; }
    QRect MonthRect() const { return m_rcMonth; }
    const CalLayout::HeaderButtons& Buttons() const { return m_buttons; }
    CCalNumberEdit* NumberEdit() const { return m_edit; }
    // The tooltip the pointer would get at a point (empty: none), as the hover shows it.
    QString TipAt(QPoint point);
    const CalPaintLog& LastPaint() const { return m_paintLog; }

    void SetShowLunar(bool on) { m_bShowLunar = on; }
    void SetShowNames(bool on) { m_bShowNames = on; }

signals:
    // While the strip is dragged, each move of the mouse: the view sets the panes' width from the cursor.
    void splitterDragged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    enum FontIndex { FontTitle, FontSmall, FontNumber, FontLunar, FontName, FontItem, FontCount };

    void UpdateLayout();
    int CaptionHeight() const;
    void PaintHeader(QPainter& p, const QRect& header);
    void PaintButton(QPainter& p, const QRect& rect, const QString& caption, bool hot);
    void PaintTotals(QPainter& p, const QRect& inner);
    void PaintColumnTitles(QPainter& p, const QRect& area);
    void PaintCell(QPainter& p, int row, int col, const CKoreanDate& day, int bandHeight, CalPaintedCell& log);
    void PaintItems(QPainter& p, _tagCalCell& cell, QRect area, const CKoreanDate& day, CalPaintedCell& log);
    void PaintItem(QPainter& p, const QRect& rect, const _tagDayCell& item, CalPaintedCell& log);
    void PaintGrid(QPainter& p);

    void OnLButtonDown(QPoint point);
    void OnLButtonUp(QPoint point);
    void OnRButtonUp(QPoint point);
    void OnLButtonDblClk(QPoint point);
    void OnKeyDown(int key, Qt::KeyboardModifiers modifiers, int repeat);
    void OnItemModeKey(int key, Qt::KeyboardModifiers modifiers, int repeat);
    void OnSetNumber(int value, int field);
    // Moves the date in day mode; refused before year 3.
    void MoveDate(int years, int months, int days);
    void SelectItemAt(_tagCalCell& cell, QPoint point);
    void UpdateHot(QPoint point);
    void UpdateCursor(QPoint point);
    bool InSplitterStrip(QPoint point) const;
    _tagCalCell& SelectedCell();

    QPixmap m_imlIcons[3];
    CalLayout::ColumnEdges m_nColX{};
    CalLayout::RowEdges m_nRowY{};
    std::array<std::array<_tagCalCell, 7>, CalLayout::kMaxWeeks> m_cells{};
    bool m_bItemMode = false;
    int m_nWeeks = 5;
    ICalData* m_pData = nullptr;
    CKoreanDate m_date;
    QStringList m_strDayNames;
    std::array<QFont, FontCount> m_fonts;
    CCalNumberEdit* m_edit = nullptr;
    QRect m_rcYear;
    QRect m_rcMonth;
    CalLayout::HeaderButtons m_buttons;
    int m_nHeaderHeight = 0;
    int m_nTitlesHeight = 0;
    QRect m_rcHeader;
    QRect m_rcTitle;
    QString m_strTitle;
    bool m_bHotToday = false;
    bool m_bHotPrev = false;
    bool m_bHotNext = false;
    bool m_bMouseDown = false;
    bool m_bFocus = false;
    int m_nSelRow = 0;
    int m_nSelCol = 0;
    bool m_bShowLunar = true;
    bool m_bShowNames = true;
    bool m_bSplitterDrag = false;
    int m_nWheel = 0;
    CalPaintLog m_paintLog;
};
