/*
 * Shows a popup menu whose entries can stand in several columns and returns the chosen command.
 * The constructor measures once through Layout, which fills m_column and m_rects in step with
 * m_entries; painting, hit testing and key movement share these indexes. Exec then waits in a
 * local event loop. Choosing, Escape and a click outside all hide the widget, and hideEvent ends
 * that loop.
 */
#include "manage/CQuickItemMenu.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>

namespace {
constexpr int kPadX = 12;
constexpr int kPadY = 3;
constexpr int kFrame = 2;

// The accelerator character of a menu text ("&&" is a plain '&').
QChar Accelerator(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] != QLatin1Char('&'))
            return text[i + 1].toUpper();
        // Jumps over the second half of a pair: "A&&B &C" gives C.
        ++i;
    }
    // The null character matches no key, since Accelerate accepts printable ones.
    return QChar();
}
}

CQuickItemMenu::CQuickItemMenu(const QList<QuickMenuEntry>& entries, QWidget* parent) : QWidget(parent, Qt::Popup), m_entries(entries)
{
    setObjectName(QStringLiteral("quickItemMenu"));
    // Closing must not delete the menu, because Exec reads m_result afterwards.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    Layout();
    resize(m_size);
}

// Appends to m_column and m_rects without clearing them, so it must run just once per menu.
void CQuickItemMenu::Layout()
{
    const QFontMetrics metrics(font());
    const int rowHeight = metrics.height() + 2 * kPadY;
    QList<int> widths;
    QList<int> heights;
    int column = -1;
    for (const QuickMenuEntry& entry : m_entries) {
        if (column < 0 || entry.columnBreak) {
            ++column;
            widths.append(0);
            heights.append(0);
        }
        QString shown = entry.text;
        const int width = metrics.horizontalAdvance(shown.remove(QLatin1Char('&'))) + 2 * kPadX;
        widths[column] = std::max(widths[column], width);
        m_column.append(column);
        heights[column] += rowHeight;
    }
    m_columns = column + 1;
    QList<int> left;
    int x = kFrame;
    for (int c = 0; c < m_columns; ++c) {
        left.append(x);
        // One pixel stays free between columns for the dividing line. Widths of 100 and 80 give
        // left edges 2 and 103, and x ends at 184.
        x += widths[c] + 1;
    }
    QList<int> y(m_columns, kFrame);
    for (int i = 0; i < m_entries.size(); ++i) {
        const int c = m_column[i];
        m_rects.append(QRect(left[c], y[c], widths[c], rowHeight));
        y[c] += rowHeight;
    }
    int height = 0;
    for (int h : heights)
        height = std::max(height, h);
    // Takes back the gap after the last column: 184 - 1 + 2 = 185, which equals 2 + 100 + 1 + 80 +
    // 2.
    m_size = QSize(x - 1 + kFrame, height + 2 * kFrame);
}

QSize CQuickItemMenu::sizeHint() const
{
    return m_size;
}

int CQuickItemMenu::Exec(const QPoint& screenPos)
{
    QPoint pos = screenPos;
    if (const QScreen* screen = QGuiApplication::screenAt(screenPos)) {
        const QRect area = screen->availableGeometry();
        // QRect::right is the last pixel inside, hence the + 1: an area from 0 to 1919 and a width
        // of 185 allow x up to 1735. The outer max keeps the top left corner in sight when the
        // menu is larger than the screen.
        pos.setX(std::max(area.left(), std::min(pos.x(), area.right() - m_size.width() + 1)));
        pos.setY(std::max(area.top(), std::min(pos.y(), area.bottom() - m_size.height() + 1)));
    }
    move(pos);
    // Reset because the menu can be shown again. Dismissal returns 0, so an entry with command 0
    // could not be told from it.
    m_result = 0;
    m_current = -1;
    show();
    setFocus();
    QEventLoop loop;
    m_loop = &loop;
    // The widget may be destroyed while the loop runs. The destroyed signal then ends the loop,
    // and the cleared pointer keeps the code below away from the members.
    QPointer<CQuickItemMenu> self(this);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    // If the popup is already hidden, its hideEvent has passed and nothing would end the loop.
    if (isVisible())
        loop.exec();
    if (!self)
        return 0;
    // The loop is a local, so a later hideEvent must not find its address.
    m_loop = nullptr;
    return m_result;
}

void CQuickItemMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette pal = palette();
    painter.fillRect(rect(), pal.color(QPalette::Window));
    painter.setPen(pal.color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    for (int i = 0; i < m_entries.size(); ++i) {
        const QRect r = m_rects[i];
        if (i > 0 && m_entries[i].columnBreak) {
            painter.setPen(pal.color(QPalette::Mid));
            painter.drawLine(r.left() - 1, kFrame, r.left() - 1, height() - kFrame - 1);
        }
        QColor text = pal.color(QPalette::WindowText);
        if (m_entries[i].header) {
            // Greyed, but dark enough to read on the light highlight: the palette's disabled
            // grey alone nearly vanishes there.
            painter.fillRect(r, pal.color(QPalette::Highlight).lighter(170));
            const QColor grey = pal.color(QPalette::Disabled, QPalette::WindowText);
            // Two parts text to one part grey: grey 160 and text 10 give (160 + 20) / 3 = 60.
            text = QColor((grey.red() + 2 * text.red()) / 3, (grey.green() + 2 * text.green()) / 3, (grey.blue() + 2 * text.blue()) / 3);
        } else if (i == m_current) {
            painter.fillRect(r, pal.color(QPalette::Highlight));
            text = pal.color(QPalette::HighlightedText);
        }
        painter.setPen(text);
        painter.drawText(r.adjusted(kPadX, 0, -kPadX / 2, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic, m_entries[i].text);
    }
}

int CQuickItemMenu::EntryAt(const QPoint& pos) const
{
    for (int i = 0; i < m_rects.size(); ++i)
        if (m_rects[i].contains(pos))
            return i;
    return -1;
}

bool CQuickItemMenu::Choosable(int index) const
{
    return index >= 0 && index < m_entries.size() && !m_entries[index].header;
}

void CQuickItemMenu::SetCurrent(int index)
{
    if (index == m_current)
        return;
    m_current = index;
    update();
}

void CQuickItemMenu::mouseMoveEvent(QMouseEvent* event)
{
    const int index = EntryAt(event->position().toPoint());
    SetCurrent(Choosable(index) ? index : -1);
}

void CQuickItemMenu::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int index = EntryAt(event->position().toPoint());
    if (Choosable(index))
        Choose(index);
}

void CQuickItemMenu::Step(int direction)
{
    const int n = static_cast<int>(m_entries.size());
    int index = m_current;
    for (int tries = 0; tries < n; ++tries) {
        // Without a current entry, down starts at the first and up at the last. Otherwise the step
        // wraps: (0 - 1 + 5) % 5 = 4. The limit of n tries ends the search when every entry is a
        // header.
        index = index < 0 ? (direction > 0 ? 0 : n - 1) : (index + direction + n) % n;
        if (Choosable(index)) {
            SetCurrent(index);
            return;
        }
    }
}

void CQuickItemMenu::StepColumn(int direction)
{
    if (m_current < 0) {
        Step(1);
        return;
    }
    const int target = m_column[m_current] + direction;
    if (target < 0 || target >= m_columns)
        return;
    const int y = m_rects[m_current].center().y();
    int best = -1;
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_column[i] != target || !Choosable(i))
            continue;
        // Of two entries equally far away the upper one stays, for instance rows 2 and 4 when row
        // 3 is a header.
        if (best < 0 || std::abs(m_rects[i].center().y() - y) < std::abs(m_rects[best].center().y() - y))
            best = i;
    }
    if (best >= 0)
        SetCurrent(best);
}

void CQuickItemMenu::Choose(int index)
{
    // Set before close, which leads to hideEvent and so ends the wait in Exec.
    m_result = m_entries[index].command;
    close();
}

bool CQuickItemMenu::Accelerate(const QString& key)
{
    if (key.size() != 1 || !key[0].isPrint())
        return false;
    const QChar wanted = key[0].toUpper();
    QList<int> matches;
    for (int i = 0; i < m_entries.size(); ++i)
        if (Choosable(i) && Accelerator(m_entries[i].text) == wanted)
            matches.append(i);
    if (matches.isEmpty())
        return false;
    if (matches.size() == 1) {
        Choose(matches.first());
        return true;
    }
    // Several entries share the key: move to the next of them.
    int next = matches.first();
    // With matches 2, 5 and 7, a current 5 leads to 7, while a current 7 finds nothing larger and
    // wraps to 2. Enter then chooses.
    for (int index : matches)
        if (index > m_current) {
            next = index;
            break;
        }
    SetCurrent(next);
    return true;
}

void CQuickItemMenu::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape: close(); return;
    case Qt::Key_Up: Step(-1); return;
    case Qt::Key_Down: Step(1); return;
    case Qt::Key_Left: StepColumn(-1); return;
    case Qt::Key_Right: StepColumn(1); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (Choosable(m_current))
            Choose(m_current);
        return;
    default:
        if (!Accelerate(event->text()))
            QWidget::keyPressEvent(event);
    }
}

void CQuickItemMenu::hideEvent(QHideEvent* event)
{
    // Exec clears m_loop when its wait is over, so a later hide has no loop to quit.
    if (m_loop)
        m_loop->quit();
    QWidget::hideEvent(event);
}
