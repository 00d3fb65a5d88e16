#pragma once
#include "controls/CResizingDialog.h"
#include "store/AccountingPeriod.h"
#include "store/BudgetStore.h"

#include <QMap>
#include <QString>

class CMyListCtrl;
class QLineEdit;
class QPlainTextEdit;

// The budget page of panel 7: for one accounting month the budget and the actual sums per major
// expense category, the totals, the month memo and the actual sums of the three months before.
// The budget column is typed into the grid; pending changes are saved before the page shows
// another month, reloads or is hidden, always under the month and into the book they were typed
// for. The page never closes itself.
class CDlgBuget : public CResizingDialog
{
    Q_OBJECT
public:
    enum ControlId {
        IdGrid = 1027,
        IdEnd = 1028,
        IdSaveAll = 1067,
        IdPrevMonth = 1078,
        IdNextMonth = 1079,
        IdThisMonth = 1080,
        IdStart = 1082,
        IdPrint = 1090,
        IdExport = 1091,
        IdPrevBudget = 1092,
        IdMemo = 1093,
    };
    static constexpr int kRowHeight = 18;

    explicit CDlgBuget(QWidget* parent = nullptr);

    // The panel's refresh: pending changes saved, then the month of the start date loaded.
    void Reload();
    // The page's save: the grid's budget column and the memo under the month shown; false (the
    // changes still pending) when the book refused them.
    bool SaveBudget();
    void SetMonthHeaders(int year, int month);
    // The panel's hide step: pending changes are saved.
    void SaveBeforeHide();

    void OnBnClickedThisMonth();
    void OnBnClickedPrevMonth();
    void OnBnClickedNextMonth();
    void OnBnClickedSaveAll();
    void OnBnClickedPrint();
    void OnFilePrint();
    void OnBnClickedExport();
    void OnBnClickedPrevBudget();

    bool IsUnsaved() const { return m_bUnsaved; }
    // The accounting month shown (its key is where pending changes go).
    const AccountingMonth& ShownMonth() const { return m_month; }
    CMyListCtrl* Grid() const { return m_listBuget; }
    QPlainTextEdit* MemoEdit() const { return m_editMemo; }

public slots:
    // Enter and Esc close nothing.
    void accept() override {}
    void reject() override {}

protected:
    bool event(QEvent* event) override;

private:
    void BuildControls();
    void OnCellChanged();
    void OnEnChangeMemo();
    // Saves when something is pending; false when that save failed.
    bool SavePending();
    void PaintCells();

    // Pending changes not yet in the book.
    bool m_bUnsaved = false;
    // Item data (category key or a summary row's value) to row.
    QMap<int, int> m_mapRow;
    // What each budget cell was filled with, so that a save keeps an untouched budget whole.
    QMap<int, FilledBudget> m_mapBudget;
    CMyListCtrl* m_listBuget = nullptr;
    QLineEdit* m_editStart = nullptr;
    QLineEdit* m_editEnd = nullptr;
    QPlainTextEdit* m_editMemo = nullptr;
    // What the page shows: the month, and the user whose book it came from.
    AccountingMonth m_month;
    QString m_sUser;
    bool m_bLoaded = false;
    bool m_bFilling = false;
};
