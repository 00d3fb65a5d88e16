#pragma once
#include "controls/CResizingDialog.h"

class CDlgItemEmb;
class CTabCtrlBar;

// The categories panel: the income, expense and transfer category pages on a tab bar. Enter and
// Esc do nothing (a page never closes itself).
class CDlgItem : public CResizingDialog
{
    Q_OBJECT
public:
    explicit CDlgItem(QWidget* parent = nullptr);

    // Reloads the page shown on the tab bar.
    void Refresh();

    CTabCtrlBar* TabBar() const { return m_wndTab; }
    // The page of a category kind (ItemKind).
    CDlgItemEmb* Page(int kind) const;

    CDlgItemEmb* m_dlgIncome;
    CDlgItemEmb* m_dlgExpense;
    CDlgItemEmb* m_dlgTransfer;
    CTabCtrlBar* m_wndTab;

public slots:
    void accept() override {}
    void reject() override {}
};
