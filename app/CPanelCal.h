#pragma once
#include "app/CPanel.h"
#include "book/ui/CCalendarCtrl.h"
#include "book/ui/CIncomeWnd.h"

#include <QPointer>

// Calendar mode: the month calendar on the left, the selected day's income pane above its
// spending pane on the right. The pane column's width follows the splitter strip at the
// calendar's right edge and is kept in the ini file ("main", "LastPos").
class CPanelCal : public CPanel, public ISplitPanel
{
public:
    static constexpr int kDefaultPaneWidth = 300;
    // The splitter strip never leaves the view: at least this much of either side stays visible.
    static constexpr int kSplitMargin = 20;
    // The pane column as laid out in a client area cx wide: the stored width, narrowed so that the
    // calendar stays in sight. The stored width itself is left as the user chose it.
    static int VisiblePaneWidth(int stored, int cx);

    CPanelCal();
    ~CPanelCal() override;

    void Create(QWidget* parent) override;
    void Resize(int cx, int cy) override;
    void Show() override;
    void Hide() override;
    void Refresh() override;
    QWidget* GetWnd() override;
    void SetPaneWidth(int width) override;

    int PaneWidth() const { return m_nRightWidth; }
    CCalendarCtrl* Calendar() const { return m_wndCalendar; }
    CIncomeWnd* IncomePane() const { return m_wndIncome; }
    CIncomeWnd* SpendingPane() const { return m_wndSpending; }

private:
    int m_nRightWidth;
    QPointer<CIncomeWnd> m_wndIncome;
    QPointer<CIncomeWnd> m_wndSpending;
    QPointer<CCalendarCtrl> m_wndCalendar;
};
