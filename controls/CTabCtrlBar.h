#pragma once
#include "controls/ITabPage.h"

#include <QList>
#include <QTabBar>

// A tab strip that owns no pages but shows one of them just below itself, in its own parent,
// and reloads the page each time it is shown.
class CTabCtrlBar : public QTabBar
{
    Q_OBJECT
public:
    explicit CTabCtrlBar(QWidget* parent = nullptr);

    // Appends the page (not owned) and a tab with the title at the same index.
    void AddPage(ITabPage* page, unsigned templateId, const QString& title);
    // Shows page index below the strip and reloads it; an index outside the pages does nothing.
    void ShowPage(int index);

    ITabPage* CurrentPage() const { return m_pCurrent; }
    int PageCount() const { return static_cast<int>(m_pages.size()); }

private:
    QList<ITabPage*> m_pages;
    QList<unsigned> m_templateIds;
    ITabPage* m_pCurrent = nullptr;
};
