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
