/*
 * Places a month calendar beside two stacked day panes and keeps the width of the pane column.
 * Create builds and connects the three windows once; until then the layout, show, hide and refresh
 * methods find null pointers and pass over them. Each layout is worked out afresh from the
 * parent's present area and the stored width, so narrowing the window never alters the width the
 * user chose.
 */
#include "app/CPanelCal.h"

#include "app/CChildView.h"
#include "book/ui/CCalendarCtrl.h"
#include "book/ui/CIncomeWnd.h"
#include "controls/CDbListCtrl.h"
#include "platform/CIniSection.h"

#include <algorithm>

CPanelCal::CPanelCal()
    : m_nRightWidth(std::max(0, CIniSection(QStringLiteral("main")).GetInt(QStringLiteral("LastPos"), kDefaultPaneWidth)))
{
}

CPanelCal::~CPanelCal() = default;

void CPanelCal::Create(QWidget* parent)
{
    if (m_bCreated)
        return;
    CPanel::Create(parent);
    m_wndIncome = new CIncomeWnd(true, parent);
    m_wndSpending = new CIncomeWnd(false, parent);
    m_wndIncome->List()->LoadSaveColumnWidths(true, QStringLiteral("Income"));
    m_wndSpending->List()->LoadSaveColumnWidths(true, QStringLiteral("spending"));
    m_wndCalendar = new CCalendarCtrl(parent);
    m_wndCalendar->setGeometry(ClientRect());
    // Queued, as each pane's change and each move of the strip is handled to its end first.
    for (CIncomeWnd* pane : {m_wndIncome.data(), m_wndSpending.data()}) {
        pane->SetCalendar(m_wndCalendar);
        QObject::connect(pane, &CIncomeWnd::reloadCalendar, m_wndCalendar.data(), &CCalendarCtrl::Reload, Qt::QueuedConnection);
    }
    if (auto* view = qobject_cast<CChildView*>(parent))
        QObject::connect(m_wndCalendar.data(), &CCalendarCtrl::splitterDragged, view, &CChildView::OnSplitterDragged,
                         Qt::QueuedConnection);
    Resize(m_cx, m_cy);
    m_wndIncome->show();
    m_wndSpending->show();
    m_wndCalendar->show();
    m_wndCalendar->SelectToday();
    m_wndCalendar->Refresh();
}

// The margin shrinks to half of a very narrow area, which keeps the clamp's upper bound from going
// negative: a stored 300 gives 180 in an area 200 wide, 15 in one 30 wide and 0 in one of no
// width.
int CPanelCal::VisiblePaneWidth(int stored, int cx)
{
    const int margin = std::min(kSplitMargin, cx / 2);
    return std::clamp(stored, 0, std::max(0, cx - margin));
}

// The arguments are ignored in favour of the parent's present area. With top 2 and bottom 602 the
// income pane is 198 high and the spending pane starts at 200 with 402, so the two meet without a
// gap.
void CPanelCal::Resize(int, int)
{
    const QRect r = ClientRect();
    const int left = r.x();
    const int top = r.y();
    const int right = r.x() + r.width();
    const int bottom = r.y() + r.height();
    const int width = VisiblePaneWidth(m_nRightWidth, r.width());
    const int split = right - width;
    if (m_wndCalendar)
        m_wndCalendar->setGeometry(left, top, split - left, bottom - top);
    if (m_wndIncome)
        m_wndIncome->setGeometry(split, top, width, bottom / 3 - top);
    if (m_wndSpending)
        m_wndSpending->setGeometry(split, bottom / 3, width, bottom - bottom / 3);
}

void CPanelCal::Show()
{
    Resize(m_cx, m_cy);
    for (QWidget* window : {static_cast<QWidget*>(m_wndCalendar), static_cast<QWidget*>(m_wndSpending),
                            static_cast<QWidget*>(m_wndIncome)}) {
        if (window)
            window->show();
    }
}

void CPanelCal::Hide()
{
    for (QWidget* window : {static_cast<QWidget*>(m_wndCalendar), static_cast<QWidget*>(m_wndSpending),
                            static_cast<QWidget*>(m_wndIncome)}) {
        if (window)
            window->hide();
    }
}

void CPanelCal::Refresh()
{
    if (m_wndCalendar)
        m_wndCalendar->Refresh();
}

QWidget* CPanelCal::GetWnd()
{
    return m_wndCalendar;
}

// Stores the width without moving a window; the new split shows at the next Resize.
void CPanelCal::SetPaneWidth(int width)
{
    m_nRightWidth = std::max(0, width);
}
