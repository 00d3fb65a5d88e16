#include "book/ui/CCalendarCtrl.h"

#include "book/ui/CCalNumberEdit.h"
#include "book/ICalData.h"
#include "book/CalDataSource.h"
#include "platform/COption.h"
#include "res/Resources.h"
#include "store/DayInfoStore.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

using namespace CalLayout;


namespace {
// How long a tooltip stays up.
constexpr int kTipShowMs = 16960;
// A text measured over several lines.
constexpr int kMeasureSpan = 100000;
// The totals font never shrinks below this, however narrow the header.
constexpr int kMinTotalsPixels = 9;

// A font whose lines are height pixels high (leading included), as the calendar's layout counts.
QFont MakeFont(const QString& family, int height, bool bold)
{
    QFont font(family);
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    int pixels = height;
    font.setPixelSize(pixels);
    while (pixels > 6 && QFontMetrics(font).height() > height)
        font.setPixelSize(--pixels);
    return font;
}

int RightEdge(const QRect& rect)
{
    return rect.x() + rect.width();
}

int BottomEdge(const QRect& rect)
{
    return rect.y() + rect.height();
}

// A one-pixel raised (or, with the colours swapped, sunken) frame along the rectangle's edges.
void Draw3dRect(QPainter& p, const QRect& rect, const QColor& topLeft, const QColor& bottomRight)
{
    const int x = rect.x(), y = rect.y(), cx = rect.width(), cy = rect.height();
    if (cx <= 0 || cy <= 0)
        return;
    p.fillRect(x, y, cx - 1, 1, topLeft);
    p.fillRect(x, y, 1, cy - 1, topLeft);
    p.fillRect(x + cx - 1, y, 1, cy, bottomRight);
    p.fillRect(x, y + cy - 1, cx, 1, bottomRight);
}

int TextWidth(const QFontMetrics& fm, const QString& text)
{
    return fm.boundingRect(QRect(0, 0, kMeasureSpan, kMeasureSpan), Qt::AlignLeft | Qt::AlignTop, text).width();
}

void DrawElided(QPainter& p, const QRect& rect, int align, const QString& text)
{
    if (rect.width() <= 0)
        return;
    p.drawText(rect, align | Qt::TextSingleLine, p.fontMetrics().elidedText(text, Qt::ElideRight, rect.width()));
}

// One totals box: its frame and the label and value columns, each as drawn (offsets included).
struct TotalsBox {
    QRect frame;
    QRect labels;
    QRect values;
};

std::array<TotalsBox, 2> MeasureTotals(const QFontMetrics& fm, const TotalsTexts& texts, int top, int bottom)
{
    const int label1 = 5;
    const int value1 = label1 + TextWidth(fm, texts.labels1) + 3;
    const int value1End = value1 + TextWidth(fm, texts.values1);
    const TotalsBox box1 = {Edges(label1, top, value1End + 10, bottom), Edges(label1, top, value1 - 3, bottom).translated(5, 2),
                            Edges(value1, top, value1End, bottom).translated(5, 2)};
    const int label2 = RightEdge(box1.frame) + 5;
    const int value2 = label2 + TextWidth(fm, texts.labels2);
    const int value2End = value2 + TextWidth(fm, texts.values2);
    const TotalsBox box2 = {Edges(label2, top, value2End + 15, bottom), Edges(label2, top, value2, bottom).translated(5, 2),
                            Edges(value2, top, value2End, bottom).translated(10, 2)};
    return {box1, box2};
}

// Draws a multi-line text in its column; a column cut at the edge elides each line that no
// longer fits, so that no figure looks whole when it is not. Returns the text as drawn.
QString DrawColumn(QPainter& p, const QRect& column, int edge, int align, const QString& text)
{
    if (RightEdge(column) <= edge) {
        p.drawText(column, align, text);
        return text;
    }
    if (column.x() >= edge)
        return QString();
    const QRect cut = Edges(column.x(), column.y(), edge, BottomEdge(column));
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = p.fontMetrics().elidedText(line, Qt::ElideRight, cut.width());
    const QString shown = lines.join(QLatin1Char('\n'));
    p.drawText(cut, align, shown);
    return shown;
}
}

CCalendarCtrl::CCalendarCtrl(QWidget* parent, ICalData* source) : QWidget(parent), m_pData(source ? source : GetCalData())
{
    setObjectName(QStringLiteral("calendar"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Every pixel is painted: nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    m_fonts[FontTitle] = MakeFont(QStringLiteral("NanumGothicCoding"), 18, true);
    m_fonts[FontSmall] = MakeFont(QStringLiteral("NanumBarunGothic"), 12, false);
    m_fonts[FontNumber] = MakeFont(QStringLiteral("NanumBarunGothic"), 16, true);
    m_fonts[FontLunar] = MakeFont(QStringLiteral("NanumBarunGothic"), 11, false);
    m_fonts[FontName] = MakeFont(QStringLiteral("NanumBarunGothic"), 11, false);
    m_fonts[FontItem] = MakeFont(QStringLiteral("NanumBarunGothic"), 12, false);
    m_strDayNames = {QStringLiteral("일요일"), QStringLiteral("월요일"), QStringLiteral("화요일"), QStringLiteral("수요일"),
                     QStringLiteral("목요일"), QStringLiteral("금요일"), QStringLiteral("토요일")};

    const bool twice = qApp->devicePixelRatio() > 1.0;
    QPixmap strip(Res::CalendarItemStrip(twice));
    const int side = twice ? 32 : 16;
    for (int i = 0; i < 3; ++i) {
        m_imlIcons[i] = strip.copy(i * side, 0, side, side);
        m_imlIcons[i].setDevicePixelRatio(twice ? 2.0 : 1.0);
    }

    const QPoint cell = CellOfDate(m_date);
    m_nSelRow = cell.y();
    m_nSelCol = cell.x();
    m_pData->Refresh(m_date, false, -1, -1);
    LoadDayInfoToCalendar();

    m_edit = new CCalNumberEdit(this);
    m_edit->setFont(m_fonts[FontTitle]);
    m_edit->setGeometry(0, 0, 100, 20);
    // A thin border that leaves the title font its full height.
    m_edit->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid black; padding: 0px; margin: 0px; "
                                         "background: white; color: black; }"));
    m_edit->hide();
    connect(m_edit, &CCalNumberEdit::numberTyped, this, &CCalendarCtrl::OnSetNumber);
}

CCalendarCtrl::~CCalendarCtrl() = default;

const _tagCalCell& CCalendarCtrl::Cell(int row, int col) const
{
    return m_cells.at(static_cast<size_t>(row)).at(static_cast<size_t>(col));
}

_tagCalCell& CCalendarCtrl::SelectedCell()
{
    return m_cells.at(static_cast<size_t>(m_nSelRow)).at(static_cast<size_t>(m_nSelCol));
}

// ---- layout -------------------------------------------------------------------------------

int CCalendarCtrl::CaptionHeight() const
{
    // A window caption's height, never less than the titles need.
    const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    return std::max(caption, QFontMetrics(m_fonts[FontSmall]).height() + 8);
}

void CCalendarCtrl::UpdateLayout()
{
    const QFontMetrics title(m_fonts[FontTitle]);
    m_nHeaderHeight = 2 * title.height() + 8;
    m_nTitlesHeight = CaptionHeight();
    m_nWeeks = m_date.GetWeeksInMonth();

    const QRect grid = rect().adjusted(0, m_nHeaderHeight + m_nTitlesHeight, 0, 0);
    m_nColX = SplitColumns(grid.x(), grid.width());
    m_nRowY = SplitRows(grid.y(), grid.height(), m_nWeeks);

    m_rcHeader = Edges(grid.x(), 0, RightEdge(grid), m_nHeaderHeight);
    m_buttons = ButtonRects(m_rcHeader.adjusted(2, 2, -2, -2));

    m_strTitle = QStringLiteral("%1년 %2월").arg(m_date.GetYear(), 4).arg(m_date.GetMonth(), 2, 10, QLatin1Char('0'));
    m_rcTitle = QRect(QPoint(0, 0), QSize(title.horizontalAdvance(m_strTitle), title.height()));
    m_rcTitle.moveCenter(m_rcHeader.center());
    m_rcYear = QRect(m_rcTitle.topLeft(), QSize(title.horizontalAdvance(QStringLiteral("0000")), m_rcTitle.height()))
                   .adjusted(-2, -2, 2, 2);
    m_rcMonth = Edges(m_rcTitle.x() + title.horizontalAdvance(QStringLiteral("0000년 ")), m_rcTitle.y(),
                      RightEdge(m_rcTitle) - title.horizontalAdvance(QStringLiteral("월")), BottomEdge(m_rcTitle))
                    .adjusted(-2, -2, 2, 2);
}

bool CCalendarCtrl::HitTest(QPoint point, int* row, int* col)
{
    UpdateLayout();
    return HitCell(m_nColX, m_nRowY, m_nWeeks, point, row, col);
}

bool CCalendarCtrl::GetCellRect(int row, int col, QRect& rect)
{
    UpdateLayout();
    if (row < 0 || row >= m_nWeeks || col < 0 || col > 6)
        return false;
    rect = CellRect(m_nColX, m_nRowY, row, col);
    return true;
}

bool CCalendarCtrl::InSplitterStrip(QPoint point) const
{
    return point.x() >= width() - kSplitterStrip && point.x() < width();
}

// ---- painting -----------------------------------------------------------------------------

void CCalendarCtrl::paintEvent(QPaintEvent*)
{
    UpdateLayout();
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    m_paintLog = CalPaintLog();

    PaintHeader(p, m_rcHeader);
    PaintColumnTitles(p, Edges(m_nColX[0], m_nHeaderHeight, m_nColX[7], m_nHeaderHeight + m_nTitlesHeight));

    const int band = QFontMetrics(m_fonts[FontName]).height() + QFontMetrics(m_fonts[FontNumber]).height();
    CKoreanDate day = FirstShownDay(m_date);
    for (int row = 0; row < m_nWeeks; ++row) {
        for (int col = 0; col < 7; ++col) {
            CalPaintedCell log;
            PaintCell(p, row, col, day, band, log);
            m_paintLog.cells.push_back(log);
            day.AddSolar(0, 0, 1);
        }
    }
    PaintGrid(p);
}

void CCalendarCtrl::PaintHeader(QPainter& p, const QRect& header)
{
    const QPalette& pal = palette();
    Draw3dRect(p, header, pal.color(QPalette::Light), pal.color(QPalette::Dark));
    const QRect inner = header.adjusted(2, 2, -2, -2);
    p.fillRect(inner, pal.color(QPalette::Dark));
    p.save();
    p.setClipRect(inner);

    p.setFont(m_fonts[FontTitle]);
    p.setPen(pal.color(QPalette::ButtonText));
    p.drawText(m_rcTitle, Qt::AlignCenter | Qt::TextSingleLine, m_strTitle);
    m_paintLog.title = m_strTitle;

    p.setFont(font());
    PaintButton(p, m_buttons.next, QStringLiteral("다음달"), m_bHotNext);
    PaintButton(p, m_buttons.today, QStringLiteral("오늘 날짜"), m_bHotToday);
    PaintButton(p, m_buttons.prev, QStringLiteral("이전달"), m_bHotPrev);

    PaintTotals(p, inner);
    p.restore();
}

void CCalendarCtrl::PaintButton(QPainter& p, const QRect& rect, const QString& caption, bool hot)
{
    const QPalette& pal = palette();
    const bool pressed = m_bMouseDown && hot;
    const QColor light = pal.color(QPalette::Light);
    const QColor shadow = pal.color(QPalette::Shadow);
    Draw3dRect(p, rect, pressed ? shadow : light, pressed ? light : shadow);
    p.setPen(pal.color(QPalette::ButtonText));
    p.drawText(pressed ? rect.translated(1, 1) : rect, Qt::AlignCenter | Qt::TextSingleLine, caption);
}

void CCalendarCtrl::PaintTotals(QPainter& p, const QRect& inner)
{
    const TotalsTexts texts = Totals(g_optCalMode.Get(), *m_pData);
    m_paintLog.totals = texts;
    const int top = inner.y();
    const int bottom = BottomEdge(inner);
    const int align = Qt::AlignRight | Qt::AlignTop;

    // The boxes end before the buttons: in a narrow header the font shrinks, and where even the
    // smallest does not fit, the lines are elided at the buttons.
    const int limit = m_buttons.prev.x() - 3;
    QFont font = m_fonts[FontSmall];
    std::array<TotalsBox, 2> boxes = MeasureTotals(QFontMetrics(font), texts, top, bottom);
    while (RightEdge(boxes[1].frame) > limit && font.pixelSize() > kMinTotalsPixels) {
        font.setPixelSize(font.pixelSize() - 1);
        boxes = MeasureTotals(QFontMetrics(font), texts, top, bottom);
    }
    p.setFont(font);
    m_paintLog.totalsPixels = font.pixelSize();

    // The boxes are white whatever the desktop's colours, so their text stays black.
    p.setPen(QColor(Qt::black));
    p.setBrush(QColor(Qt::white));
    const auto drawBox = [&](const TotalsBox& box, const QString& labels, const QString& values, QString& shownLabels,
                             QString& shownValues) {
        const QRect frame = Edges(box.frame.x(), top, std::min(RightEdge(box.frame), limit), bottom);
        if (frame.width() <= 0)
            return false;
        p.drawRect(frame.adjusted(0, 0, -1, -1));
        m_paintLog.totalsBoxes << frame;
        // Text keeps off the frame's right line.
        const int edge = RightEdge(frame) - 5;
        shownLabels = DrawColumn(p, box.labels, edge, align, labels);
        shownValues = DrawColumn(p, box.values, edge, align, values);
        return true;
    };
    TotalsTexts& shown = m_paintLog.totalsShown;
    if (drawBox(boxes[0], texts.labels1, texts.values1, shown.labels1, shown.values1))
        drawBox(boxes[1], texts.labels2, texts.values2, shown.labels2, shown.values2);
    p.setBrush(Qt::NoBrush);
}

void CCalendarCtrl::PaintColumnTitles(QPainter& p, const QRect& area)
{
    const QPalette& pal = palette();
    p.setFont(m_fonts[FontSmall]);
    p.setPen(pal.color(QPalette::ButtonText));
    for (size_t i = 0; i < 7; ++i) {
        const QRect title = Edges(m_nColX[i], area.y(), m_nColX[i + 1], BottomEdge(area));
        const QString& name = m_strDayNames.at(static_cast<int>(i));
        DrawElided(p, title, Qt::AlignCenter, name);
        Draw3dRect(p, title, pal.color(QPalette::Light), pal.color(QPalette::Dark));
        m_paintLog.columnTitles << name;
    }
}

void CCalendarCtrl::PaintCell(QPainter& p, int row, int col, const CKoreanDate& day, int bandHeight, CalPaintedCell& log)
{
    const QPalette& pal = palette();
    const QRect cellRect = CellRect(m_nColX, m_nRowY, row, col);
    const bool shownMonth = day.GetYear() == m_date.GetYear() && day.GetMonth() == m_date.GetMonth();
    const bool selected = row == m_nSelRow && col == m_nSelCol;
    const bool inverted = selected && m_bFocus && !m_bItemMode;
    log.day = day;
    log.rect = cellRect;

    p.fillRect(cellRect, QColor(shownMonth ? kShownMonth : kOtherMonth));
    const QRect band(cellRect.x() + 1, cellRect.y() + 1, cellRect.width() - 2, bandHeight + 3);
    if (selected)
        p.fillRect(band, pal.color(QPalette::Highlight));

    const QRect inner = cellRect.adjusted(2, 2, -2, -2);
    const QRect items = Edges(inner.x() - 1, BottomEdge(band) + 2, RightEdge(inner), BottomEdge(inner));

    // The day number, ringed when the user flagged the day.
    QColor numberColor = DayNumberColor(day);
    if (inverted)
        numberColor = Inverted(numberColor);
    log.numberColor = numberColor;
    const QString number = QString::number(day.GetDay());
    const QFontMetrics numberFm(m_fonts[FontNumber]);
    const QRect numberRect(inner.topLeft(), QSize(numberFm.horizontalAdvance(number), numberFm.height()));
    p.save();
    p.setClipRect(inner);
    p.setFont(m_fonts[FontNumber]);
    p.setPen(numberColor);
    p.drawText(numberRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, number);
    p.restore();
    if (IsFlagged(day)) {
        // The ring may reach over the grid line, as the number sits close to it.
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(kFlagRing), 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(numberRect.adjusted(-4, -4, 4, 2));
        p.restore();
        log.ring = true;
    }

    const QColor textColor = inverted ? pal.color(QPalette::HighlightedText) : QColor(Qt::black);
    p.setPen(textColor);
    if (m_bShowLunar) {
        log.lunar = LunarText(day);
        if (!log.lunar.isEmpty()) {
            p.setFont(m_fonts[FontLunar]);
            p.drawText(Edges(RightEdge(numberRect) + 2, numberRect.y(), RightEdge(inner) - 1, BottomEdge(numberRect)),
                       Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine, log.lunar);
        }
    }
    if (m_bShowNames) {
        log.names = DayNames(day);
        if (!log.names.isEmpty()) {
            p.setFont(m_fonts[FontName]);
            const int lineHeight = QFontMetrics(m_fonts[FontName]).height();
            DrawElided(p, Edges(numberRect.x(), BottomEdge(numberRect), RightEdge(inner), BottomEdge(numberRect) + lineHeight),
                       Qt::AlignLeft | Qt::AlignTop, log.names);
        }
    }

    PaintItems(p, m_cells[static_cast<size_t>(row)][static_cast<size_t>(col)], items, day, log);
}

void CCalendarCtrl::PaintItems(QPainter& p, _tagCalCell& cell, QRect area, const CKoreanDate& day, CalPaintedCell& log)
{
    // The selected day keeps its item selection; every other cell starts afresh.
    const bool keep = &cell == &SelectedCell() && m_bItemMode;
    const int selected = keep ? cell.nSelected : -1;
    const int firstVisible = keep ? cell.nFirstVisible : 0;
    cell = _tagCalCell();

    _tagDayCell item;
    cell.nItems = std::max(0, m_pData->GetFirstItem(day, &item));
    if (cell.nItems == 0)
        return;
    cell.nSelected = std::min(selected, cell.nItems - 1);
    cell.nFirstVisible = std::clamp(firstVisible, 0, cell.nItems - 1);

    p.save();
    p.setClipRect(area);
    p.setFont(m_fonts[FontItem]);
    if (qint64(cell.nItems) * kItemHeight > area.height()) {
        cell.bScroll = true;
        cell.rcScroll = Edges(area.x(), area.y(), area.x() + 6, BottomEdge(area));
        const QPalette& pal = palette();
        Draw3dRect(p, cell.rcScroll, pal.color(QPalette::Button), pal.color(QPalette::Shadow));
        p.fillRect(area.x() + 1, area.y() + 1, 4, ThumbHeight(area.height(), cell.nItems), pal.color(QPalette::Dark));
        area.setLeft(area.x() + kScrollShift);
    }
    cell.rcItems = area;

    for (int index = 0;; ++index) {
        if (index >= cell.nFirstVisible) {
            const int top = area.y() + (index - cell.nFirstVisible) * kItemHeight;
            if (top > BottomEdge(area))
                break;
            PaintItem(p, QRect(area.x(), top, area.width(), kItemHeight), item, log);
        }
        if (!m_pData->GetNextItem(&item))
            break;
    }
    p.restore();
}

void CCalendarCtrl::PaintItem(QPainter& p, const QRect& rect, const _tagDayCell& item, CalPaintedCell& log)
{
    const QFontMetrics fm(m_fonts[FontItem]);
    const QList<ItemLine> lines = ItemLines(item);
    p.setPen(QColor(Qt::black));
    for (int k = 0; k < lines.size(); ++k) {
        const ItemLine& line = lines[k];
        const int top = rect.y() + kLineHeight * k;
        p.drawPixmap(QPoint(rect.x(), top), m_imlIcons[line.icon]);
        const int labelLeft = rect.x() + 15;
        const int labelRight = labelLeft + fm.horizontalAdvance(line.label);
        p.drawText(Edges(labelLeft, top + 2, labelRight, top + 2 + fm.height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   line.label);
        // The amount takes what is left right of the label.
        const QRect amount = Edges(labelRight + 4, top + 2, RightEdge(rect) - 2, top + 2 + fm.height());
        const QString shown = amount.width() > 0 ? fm.elidedText(line.amount, Qt::ElideRight, amount.width()) : QString();
        p.drawText(amount, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, shown);
        log.lines << line.label + QLatin1Char(' ') + shown;
    }
    if (!item.memo.isEmpty()) {
        const int n = static_cast<int>(lines.size());
        p.setPen(QColor(kMemoTitle));
        const QRect memo = Edges(rect.x() + 1, rect.y() + kLineHeight * n + 5, RightEdge(rect) - 1, rect.y() + kLineHeight * (n + 1) + 5);
        DrawElided(p, memo, Qt::AlignLeft | Qt::AlignTop, item.memo);
        log.lines << fm.elidedText(item.memo, Qt::ElideRight, memo.width());
    }
}

void CCalendarCtrl::PaintGrid(QPainter& p)
{
    p.setPen(QPen(palette().color(QPalette::Dark), 1));
    const int top = m_nRowY[0];
    const int bottom = m_nRowY[static_cast<size_t>(m_nWeeks)];
    for (size_t i = 1; i <= 6; ++i)
        p.drawLine(m_nColX[i], top, m_nColX[i], bottom - 1);
    for (int j = 1; j < m_nWeeks; ++j) {
        const int y = m_nRowY[static_cast<size_t>(j)];
        p.drawLine(m_nColX[0], y, m_nColX[7] - 1, y);
    }
}

// ---- navigation ---------------------------------------------------------------------------

void CCalendarCtrl::UpdateSelection()
{
    const QPoint cell = CellOfDate(m_date);
    m_nSelRow = cell.y();
    m_nSelCol = cell.x();
    ReloadIfNeeded();
}

void CCalendarCtrl::ReloadIfNeeded()
{
    if (m_pData->Refresh(m_date, false, -1, -1))
        update();
}

void CCalendarCtrl::Refresh()
{
    m_pData->Refresh(m_date, true, -1, -1);
    update();
}

void CCalendarCtrl::GoToday()
{
    m_date.SetToday();
    UpdateSelection();
    update();
}

void CCalendarCtrl::SelectToday()
{
    m_bFocus = true;
    m_bItemMode = true;
    setFocus(Qt::OtherFocusReason);
    GoToday();
}

void CCalendarCtrl::SelectCellDate()
{
    const QPoint current = CellOfDate(m_date);
    const int offset = (m_nSelRow * 7 + m_nSelCol) - (current.y() * 7 + current.x());
    const bool moved = StepDate(m_date, 0, 0, offset);
    const QPoint cell = CellOfDate(m_date);
    m_nSelRow = cell.y();
    m_nSelCol = cell.x();
    if (moved)
        ReloadIfNeeded();
}

void CCalendarCtrl::MoveDate(int years, int months, int days)
{
    if (StepDate(m_date, years, months, days))
        UpdateSelection();
    update();
}

void CCalendarCtrl::EditYear()
{
    UpdateLayout();
    m_edit->setText(QString::number(m_date.GetYear()));
    m_edit->SetField(1);
    m_edit->SetRange(kFirstYear, 9999);
    m_edit->setGeometry(m_rcYear);
    m_edit->show();
    m_edit->selectAll();
    m_edit->setFocus(Qt::OtherFocusReason);
}

void CCalendarCtrl::EditMonth()
{
    UpdateLayout();
    m_edit->setText(QString::number(m_date.GetMonth()));
    m_edit->SetField(2);
    m_edit->SetRange(1, 12);
    m_edit->setGeometry(m_rcMonth);
    m_edit->show();
    m_edit->selectAll();
    m_edit->setFocus(Qt::OtherFocusReason);
}

void CCalendarCtrl::OnSetNumber(int value, int field)
{
    CKoreanDate date(m_date);
    const bool ok = field == 1 ? date.SetDate(value, m_date.GetMonth(), m_date.GetDay())
                               : date.SetDate(m_date.GetYear(), value, m_date.GetDay());
    // A day that does not exist in the typed month or year leaves the date alone.
    if (ok && date.GetYear() >= kFirstYear)
        m_date = date;
    UpdateSelection();
    update();
}

void CCalendarCtrl::Reload(int incomeSel, int spendingSel)
{
    if (m_pData->Refresh(m_date, true, incomeSel, spendingSel))
        update();
}

// ---- events -------------------------------------------------------------------------------

bool CCalendarCtrl::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = TipAt(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this, QRect(), kTipShowMs);
        return true;
    }
    return QWidget::event(event);
}

void CCalendarCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_edit->isVisible())
        m_edit->hide();
}

void CCalendarCtrl::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        OnLButtonDown(point);
    } else if (event->button() == Qt::RightButton) {
        // A right click selects the day first (and works a header button).
        OnLButtonDown(point);
        OnLButtonUp(point);
    }
}

void CCalendarCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(point);
    else if (event->button() == Qt::RightButton)
        OnRButtonUp(point);
}

void CCalendarCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk(event->position().toPoint());
}

void CCalendarCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    int row = -1, col = -1;
    if (!HitTest(point, &row, &col) || row != m_nSelRow || col != m_nSelCol)
        QToolTip::hideText();
    UpdateHot(point);
    if (InSplitterStrip(point)) {
        setCursor(Qt::SplitHCursor);
        return;
    }
    UpdateCursor(point);
    if (m_bSplitterDrag)
        emit splitterDragged();
}

void CCalendarCtrl::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (m_bHotPrev || m_bHotToday || m_bHotNext) {
        m_bHotPrev = m_bHotToday = m_bHotNext = false;
        update(m_rcHeader);
    }
}

void CCalendarCtrl::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    // Sideways scrolling does not turn pages.
    if (delta == 0) {
        event->ignore();
        return;
    }
    event->accept();
    QToolTip::hideText();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Pages turn in whole notches: touchpads send small steps that are added up first.
    for (int notches = TakeWheelNotches(m_nWheel, delta); notches != 0; notches += notches > 0 ? -1 : 1) {
        const int step = notches > 0 ? -1 : 1;
        MoveDate(ctrl ? step : 0, ctrl ? 0 : step, 0);
    }
}

void CCalendarCtrl::keyPressEvent(QKeyEvent* event)
{
    QToolTip::hideText();
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // A day without items has nothing for the item keys: the keys move the days.
    if (m_bItemMode && SelectedCell().nItems <= 0
        && (key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Up || key == Qt::Key_Down)) {
        m_bItemMode = false;
    }
    if (m_bItemMode) {
        OnItemModeKey(key, modifiers, event->count());
        return;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        OnKeyDown(key, modifiers, event->count());
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void CCalendarCtrl::OnKeyDown(int key, Qt::KeyboardModifiers modifiers, int repeat)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        _tagCalCell& cell = SelectedCell();
        if (cell.nItems <= 0) {
            m_pData->OnDayKeyDown(key, repeat, static_cast<int>(modifiers));
        } else {
            m_bItemMode = true;
            if (cell.nSelected < 0)
                cell.nSelected = cell.nFirstVisible;
            update();
        }
        break;
    }
    case Qt::Key_PageUp:
        MoveDate(ctrl ? -1 : 0, ctrl ? 0 : -1, 0);
        break;
    case Qt::Key_PageDown:
        MoveDate(ctrl ? 1 : 0, ctrl ? 0 : 1, 0);
        break;
    case Qt::Key_Left:
        MoveDate(0, 0, -1);
        break;
    case Qt::Key_Right:
        MoveDate(0, 0, 1);
        break;
    case Qt::Key_Up:
        MoveDate(0, 0, -7);
        break;
    case Qt::Key_Down:
        MoveDate(0, 0, 7);
        break;
    default:
        break;
    }
}

void CCalendarCtrl::OnItemModeKey(int key, Qt::KeyboardModifiers modifiers, int repeat)
{
    _tagCalCell& cell = SelectedCell();
    const int last = cell.nItems - 1;
    int selected = cell.nSelected;
    switch (key) {
    case Qt::Key_Escape:
        m_bItemMode = false;
        update();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        m_bItemMode = false;
        OnKeyDown(key, modifiers, repeat);
        return;
    case Qt::Key_Up:
        if (selected > 0)
            --selected;
        break;
    case Qt::Key_Down:
        if (selected < last)
            ++selected;
        break;
    case Qt::Key_PageUp:
        if (selected > 0)
            selected = std::max(0, selected - ItemsPerPage(cell.rcItems.height()));
        break;
    case Qt::Key_PageDown:
        if (selected < last)
            selected = std::min(last, selected + ItemsPerPage(cell.rcItems.height()));
        break;
    default:
        m_pData->OnItemKeyDown(key, repeat, static_cast<int>(modifiers));
        return;
    }
    cell.nSelected = selected;
    cell.nFirstVisible = KeepVisible(cell.nItems, selected, cell.nFirstVisible, cell.rcItems.height());
    update();
}

void CCalendarCtrl::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    m_bFocus = true;
    update();
}

void CCalendarCtrl::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    m_bFocus = false;
    update();
}

// ---- mouse --------------------------------------------------------------------------------

void CCalendarCtrl::UpdateHot(QPoint point)
{
    UpdateLayout();
    const bool prev = m_buttons.prev.contains(point);
    const bool today = m_buttons.today.contains(point);
    const bool next = m_buttons.next.contains(point);
    if (prev != m_bHotPrev || today != m_bHotToday || next != m_bHotNext) {
        m_bHotPrev = prev;
        m_bHotToday = today;
        m_bHotNext = next;
        update(m_rcHeader);
    }
}

void CCalendarCtrl::UpdateCursor(QPoint point)
{
    if (m_rcYear.contains(point) || m_rcMonth.contains(point))
        setCursor(Qt::UpArrowCursor);
    else
        unsetCursor();
}

void CCalendarCtrl::SelectItemAt(_tagCalCell& cell, QPoint point)
{
    const int index = (point.y() - cell.rcItems.y()) / kItemHeight + cell.nFirstVisible;
    cell.nSelected = index < cell.nItems ? index : cell.nItems - 1;
    cell.nFirstVisible = KeepVisible(cell.nItems, cell.nSelected, cell.nFirstVisible, cell.rcItems.height());
}

void CCalendarCtrl::OnLButtonDown(QPoint point)
{
    if (InSplitterStrip(point))
        m_bSplitterDrag = true;
    m_bMouseDown = true;
    UpdateHot(point);
    if (m_bHotPrev || m_bHotToday || m_bHotNext) {
        update(m_rcHeader);
        return;
    }
    m_bItemMode = false;
    if (m_rcYear.contains(point)) {
        EditYear();
        return;
    }
    if (m_rcMonth.contains(point)) {
        EditMonth();
        return;
    }
    setFocus(Qt::MouseFocusReason);

    int row = -1, col = -1;
    if (HitTest(point, &row, &col)) {
        _tagCalCell& cell = m_cells[static_cast<size_t>(row)][static_cast<size_t>(col)];
        const bool onItems = cell.rcItems.contains(point);
        const bool onScroll = cell.rcScroll.contains(point);
        const int year = m_date.GetYear();
        const int month = m_date.GetMonth();
        m_nSelRow = row;
        m_nSelCol = col;
        SelectCellDate();
        // A cell of another month brings up that month's grid: its items are not known yet.
        const bool sameGrid = year == m_date.GetYear() && month == m_date.GetMonth();
        if (sameGrid && (onItems || onScroll)) {
            m_bItemMode = true;
            if (onItems)
                SelectItemAt(cell, point);
        }
    }
    update();
}

void CCalendarCtrl::OnLButtonUp(QPoint point)
{
    m_bMouseDown = false;
    m_bSplitterDrag = false;
    UpdateLayout();
    // A header button acts when the button is released over it, wherever it was pressed.
    if (m_buttons.today.contains(point))
        GoToday();
    else if (m_buttons.next.contains(point))
        MoveDate(0, 1, 0);
    else if (m_buttons.prev.contains(point))
        MoveDate(0, -1, 0);
    update();
}

void CCalendarCtrl::OnRButtonUp(QPoint point)
{
    int row = -1, col = -1;
    if (!HitTest(point, &row, &col))
        return;
    const _tagCalCell& cell = Cell(row, col);
    const QPoint global = mapToGlobal(point);
    if (cell.rcItems.contains(point))
        m_pData->OnItemRClick(m_date, cell.nSelected, global.x(), global.y());
    else
        m_pData->OnDayRClick(m_date, global.x(), global.y());
}

void CCalendarCtrl::OnLButtonDblClk(QPoint point)
{
    int row = -1, col = -1;
    if (!HitTest(point, &row, &col))
        return;
    const _tagCalCell& cell = Cell(row, col);
    const bool changed = cell.rcItems.contains(point) ? m_pData->OnItemDblClk(m_date, cell.nSelected)
                                                      : m_pData->OnDayDblClk(m_date);
    if (changed)
        Refresh();
}

QString CCalendarCtrl::TipAt(QPoint point)
{
    int row = -1, col = -1;
    if (!HitTest(point, &row, &col) || row != m_nSelRow || col != m_nSelCol)
        return {};
    const _tagCalCell& cell = Cell(row, col);
    const QRect cellRect = CellRect(m_nColX, m_nRowY, row, col);
    const QRect dayPart = cell.rcItems.isEmpty() ? cellRect : Edges(cellRect.x(), cellRect.y(), RightEdge(cellRect), cell.rcItems.y());
    if (!m_bItemMode && dayPart.contains(point))
        return m_pData->GetDayTip(m_date);
    if (m_bItemMode && cell.nSelected >= 0) {
        const QRect item(cell.rcItems.x(), cell.rcItems.y() + (cell.nSelected - cell.nFirstVisible) * kItemHeight,
                         cell.rcItems.width(), kItemHeight);
        if (!item.contains(point))
            return {};
        _tagDayCell dayItem;
        m_pData->GetItem(m_date, cell.nSelected, &dayItem);
        const QString text = FormatDayTotals(dayItem);
        // Only when the sums may have been cut short in the cell.
        if (TextWidth(QFontMetrics(m_fonts[FontItem]), text) + 1 > item.width() - 50)
            return text;
    }
    return {};
}
