/*
 * Makes one panel object per index up front, but leaves each page unbuilt until ShowPanel() first
 * needs it. ShowPanel() hides the old panel, then creates or refreshes the new one and shows it;
 * the other operations act on that current panel. A splitter drag is turned into a pane width,
 * stored, and laid out at once.
 */
#include "app/CChildView.h"

#include "app/CDlgEmptyPage.h"
#include "app/CDlgPanel.h"
#include "app/CPanelCal.h"
#include "book/ui/CDlgTransDetail.h"
#include "book/ui/CDlgTransList.h"
#include "controls/CDlgFeedback.h"
#include "manage/CDlgAccount.h"
#include "manage/CDlgAccountKind.h"
#include "manage/CDlgBuget.h"
#include "manage/CDlgItem.h"
#include "manage/CDlgReport.h"
#include "platform/CIniSection.h"

#include <QCursor>
#include <QResizeEvent>
#include <algorithm>

namespace {
// The report page's drill-down: the category's transactions, to change or delete.
bool OpenCategoryDetail(QWidget* parent, const int period[6], bool major, int key)
{
    // The exec() result is dropped: only m_bChanged tells the report whether to count the data as
    // changed.
    CDlgTransDetail detail(period[0], period[1], period[2], period[3], period[4], period[5], major, key, parent);
    detail.exec();
    return detail.m_bChanged;
}
}

std::unique_ptr<CPanel> CChildView::MakeStandardPanel(int index)
{
    switch (index) {
    case PanelItem:
        return std::make_unique<CDlgPanel<CDlgItem, &CDlgItem::Refresh>>();
    case PanelCalendar:
        return std::make_unique<CPanelCal>();
    case PanelAccountKind:
        return std::make_unique<CDlgPanel<CDlgAccountKind, &CDlgAccountKind::Reload>>();
    case PanelAccount:
        return std::make_unique<CDlgPanel<CDlgAccount, &CDlgAccount::Reload>>();
    case PanelTransList:
        return std::make_unique<CDlgPanel<CDlgTransList, &CDlgTransList::Reload>>();
    case PanelReport:
        // The opener is static, so it is set before the report page exists.
        CDlgReport::SetDetailOpener(OpenCategoryDetail);
        return std::make_unique<CDlgPanel<CDlgReport, &CDlgReport::RunReport>>();
    case PanelFeedback:
        return std::make_unique<CDlgPanel<CDlgFeedback>>();
    case PanelBudget:
        // The only panel here with a hide operation, which HideCurrentPanel() and a panel switch
        // both run.
        return std::make_unique<CDlgPanel<CDlgBuget, &CDlgBuget::Reload, &CDlgBuget::SaveBeforeHide>>();
    default:
        // Screens that are not there yet show an empty page.
        return std::make_unique<CDlgPanel<CDlgEmptyPage>>();
    }
}

CChildView::CChildView(QWidget* parent, const PanelFactory& makePanel) : QFrame(parent)
{
    setObjectName(QStringLiteral("childView"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    for (int i = 0; i < PanelCount; ++i)
        m_panels[static_cast<size_t>(i)] = makePanel ? makePanel(i) : MakeStandardPanel(i);
}

CChildView::~CChildView() = default;

CPanel* CChildView::Panel(int index) const
{
    if (index < 0 || index >= PanelCount)
        return nullptr;
    return m_panels[static_cast<size_t>(index)].get();
}

bool CChildView::ShowPanel(int n)
{
    CPanel* panel = Panel(n);
    // A refused call changes nothing: the current panel is neither hidden nor reloaded.
    if (!panel || panel == m_pCurrent)
        return false;
    // The old panel goes first, so what it saves on hiding is stored before the next one loads.
    if (m_pCurrent)
        m_pCurrent->Hide();
    m_pCurrent = panel;
    if (panel->IsCreated())
        panel->Refresh();
    else
        panel->Create(this);
    panel->Show();
    m_nCurrent = n;
    return true;
}

void CChildView::RefreshPanel()
{
    if (m_pCurrent)
        m_pCurrent->Refresh();
}

void CChildView::HideCurrentPanel()
{
    if (m_pCurrent)
        m_pCurrent->Hide();
}

void CChildView::ShowCurrentPanel()
{
    if (m_pCurrent)
        m_pCurrent->Show();
}

void CChildView::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    if (m_pCurrent)
        m_pCurrent->SetSize(event->size().width(), event->size().height());
}

void CChildView::OnSplitterDragged()
{
    const int cx = width();
    const int x = mapFromGlobal(QCursor::pos()).x();
    // std::clamp needs low <= high. In a view narrower than two margins the margin drops to cx /
    // 2: a width of 101 gives 50, and the range 50 to 51.
    const int margin = std::min(CPanelCal::kSplitMargin, cx / 2);
    // The panes lie right of the cursor: with cx 1000 and x 700 they get 300, if the margins allow
    // it.
    const int paneWidth = std::clamp(cx - x, margin, cx - margin);

    CPanel* calendar = Panel(PanelCalendar);
    // Null when the calendar panel is absent or does not split; the width is still stored.
    if (auto* split = dynamic_cast<ISplitPanel*>(calendar))
        split->SetPaneWidth(paneWidth);
    CIniSection(QStringLiteral("main")).WriteInt(QStringLiteral("LastPos"), paneWidth);
    // The view's size has not changed, so no resize event would lay the calendar out anew.
    if (calendar)
        calendar->Resize(cx, height());
}
