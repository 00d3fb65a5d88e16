/*
 * Puts three category pages, one for each kind, into the same rectangle under a tab strip. The
 * constructor creates the pages outside picker mode, registers them with the strip, places and
 * hides them, and shows the first one last. After that the strip decides which page is visible,
 * and a refresh goes to that page alone.
 */
#include "manage/CDlgItem.h"

#include "controls/CTabCtrlBar.h"
#include "controls/Widgets.h"
#include "manage/CDlgItemEmb.h"
#include "store/CategoryStore.h"

namespace {
constexpr int kMargin = 10;
constexpr unsigned kPageTemplate = 166;
}

CDlgItem::CDlgItem(QWidget* parent)
    : CResizingDialog(131, parent), m_dlgIncome(new CDlgItemEmb(ItemKind::Income, false, this)),
      m_dlgExpense(new CDlgItemEmb(ItemKind::Expense, false, this)), m_dlgTransfer(new CDlgItemEmb(ItemKind::Transfer, false, this)),
      m_wndTab(new CTabCtrlBar(this))
{
    setObjectName(QStringLiteral("itemPanel"));
    // The panel follows the view; it keeps no size of its own.
    m_bRememberSize = false;

    m_wndTab->setObjectName(QStringLiteral("tabStrip"));
    SetControlId(m_wndTab, 1103);
    m_wndTab->setDrawBase(false);
    m_wndTab->setExpanding(false);
    m_wndTab->AddPage(m_dlgIncome, kPageTemplate, QStringLiteral("수입 항목 관리"));
    m_wndTab->AddPage(m_dlgExpense, kPageTemplate, QStringLiteral("지출 항목 관리"));
    m_wndTab->AddPage(m_dlgTransfer, kPageTemplate, QStringLiteral("이체 항목 관리"));

    // Every page has the same place below the strip; the tab bar shows one at a time.
    const QSize page = m_dlgIncome->size();
    const int tabHeight = m_wndTab->sizeHint().height();
    m_wndTab->setGeometry(kMargin, kMargin, page.width(), tabHeight);
    for (CDlgItemEmb* emb : {m_dlgIncome, m_dlgExpense, m_dlgTransfer}) {
        emb->setGeometry(kMargin, kMargin + tabHeight + 1, page.width(), page.height());
        emb->hide();
        AddAnchor(emb, AnchorSizeX | AnchorSizeY);
    }
    AddAnchor(m_wndTab, AnchorSizeX);
    // The panel is sized around strip and page: a 595 × 457 page under a strip 24 high gives 615 ×
    // 502, counting the one-pixel gap and a margin on both sides.
    resize(page.width() + 2 * kMargin, page.height() + tabHeight + 1 + 2 * kMargin);
    OnInitDialog();
    m_wndTab->ShowPage(0);
}

CDlgItemEmb* CDlgItem::Page(int kind) const
{
    // An unknown kind yields a null pointer, which the caller has to expect.
    switch (kind) {
    case ItemKind::Income: return m_dlgIncome;
    case ItemKind::Expense: return m_dlgExpense;
    case ItemKind::Transfer: return m_dlgTransfer;
    default: return nullptr;
    }
}

void CDlgItem::Refresh()
{
    if (ITabPage* page = m_wndTab->CurrentPage())
        page->Reload();
}
