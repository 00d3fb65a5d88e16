/*
 * Switches between pages held in the same order as the tabs. A click arrives through
 * currentChanged and code may call ShowPage directly; both hide the previous page, then place,
 * show and reload the new one.
 */
#include "controls/CTabCtrlBar.h"

#include <QSignalBlocker>
#include <QWidget>

CTabCtrlBar::CTabCtrlBar(QWidget* parent) : QTabBar(parent)
{
    setObjectName(QStringLiteral("tabBar"));
    // Only a change the user makes switches pages; adding tabs does not.
    connect(this, &QTabBar::currentChanged, this, &CTabCtrlBar::ShowPage);
}

void CTabCtrlBar::AddPage(ITabPage* page, unsigned templateId, const QString& title)
{
    m_pages.append(page);
    m_templateIds.append(templateId);
    // The first tab inserted becomes current and would emit currentChanged, showing its page at
    // once.
    const QSignalBlocker block(this);
    insertTab(static_cast<int>(m_pages.size()) - 1, title);
}

void CTabCtrlBar::ShowPage(int index)
{
    if (index < 0 || index >= m_pages.size() || !m_pages[index])
        return;
    ITabPage* page = m_pages[index];
    QWidget* widget = page->PageWidget();
    // First showing: the page becomes a child of the strip's parent.
    if (widget->parentWidget() != parentWidget() || widget->isWindow())
        widget->setParent(parentWidget(), Qt::Widget);
    if (m_pCurrent && m_pCurrent != page)
        m_pCurrent->PageWidget()->hide();
    // A strip at top 10 with height 24 puts the page at 35.
    widget->move(geometry().left(), geometry().top() + height() + 1);
    widget->show();
    page->Reload();
    m_pCurrent = page;
    if (currentIndex() != index) {
        // After a direct call the tab still has to follow; unblocked, its signal would reload the
        // page a second time.
        const QSignalBlocker block(this);
        setCurrentIndex(index);
    }
}
