#pragma once
#include "book/TransList.h"
#include "controls/CResizingDialog.h"

class CDbListCtrl;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QMenu;

// The account book in list mode, the page of panel 4: the transactions of a period under one
// view at a time (all, a type, an attribute, an account, a category, those without a category,
// or a memo search), the eight totals of what is listed, and adding, changing, deleting,
// entering again, printing and exporting transactions. The page never closes itself.
class CDlgTransList : public CResizingDialog
{
    Q_OBJECT
public:
    // The controls whose commands the page posts to itself.
    enum ControlId {
        IdAddIncome = 1067,
        IdAddTransfer = 1068,
        IdAddExpense = 1070,
        IdModify = 1071,
        IdDelete = 1074,
        IdMultiExpense = 1075,
        IdMemoSearch = 1087,
    };
    // The entries of the row's context menu (the action's data).
    enum MenuEntry {
        MenuMajorOnly = 1,
        MenuMinorOnly = 2,
        MenuModify = 3,
        MenuDelete = 4,
        MenuAddExpense = 5,
        MenuReenter = 6,
    };

    explicit CDlgTransList(QWidget* parent = nullptr);

    // Reloads the list for the period and view shown.
    void Refresh();
    // The panel's reload: the shown account or category lists are read again (balances and
    // names may have changed elsewhere), keeping their choice, then the list.
    void Reload();
    // Once after a fill with total rows: blanks the totals list and takes the total rows out.
    void RemoveTotalRows();
    // The title of a printed list: view, period and the view's choice; empty without them.
    QString MakePrintTitle() const;

    CDbListCtrl* List() const { return m_listTrans; }
    CDbListCtrl* Totals() const { return m_listTotals; }

public slots:
    // Enter and Esc close nothing.
    void accept() override {}
    void reject() override {}

protected:
    bool event(QEvent* event) override;

private:
    void BuildControls();
    void OnInitDialog();
    // The period of the two edits; false (after "시작날짜가 끝날짜보다 더 뒤입니다." for a reversed one) when none.
    bool GetPeriod(int period[6]) const;
    TransListSelection Selection() const;
    void FillList(const int period[6], int code, const QString& memo, int key);
    bool IsFirstViewSelected() const;

    void OnCommand(int id);
    void OnViewChange();
    void OnMajorChange();
    void OnMinorChange();
    void OnThisMonth();
    void OnMemoSearch();
    void OnAppendSum();
    void OnPrint();
    void OnFilePrint();
    void OnExport();
    void AddTransactions(int type);
    // The many-expense entry on today's date.
    void OnMultiExpense();
    void OnModify();
    void OnDelete();
    void OnRClick();
    void ShowRowCategory(int row, bool major);
    void ReenterRow(int row, const _tagTransfer& transfer);
    // The list changed under the totals: total rows out, totals blanked until the next fill.
    void ListChanged();
    // The shown account list read again (balances changed), keeping the chosen account.
    void RefillAccounts();
    // The shown major and minor lists read again, keeping the chosen ones where they still exist.
    void RefillCategories();

    // True once the total rows of the last fill were taken out (or none were appended).
    bool m_bTotalsCleared = false;
    CDbListCtrl* m_listTrans = nullptr;
    QListWidget* m_listView = nullptr;
    QListWidget* m_listAccount = nullptr;
    QListWidget* m_listMajor = nullptr;
    QListWidget* m_listMinor = nullptr;
    CDbListCtrl* m_listTotals = nullptr;
    QListWidget* m_listAttribute = nullptr;
    QLineEdit* m_editStart = nullptr;
    QLineEdit* m_editEnd = nullptr;
    QLineEdit* m_editMemo = nullptr;
    QCheckBox* m_checkAppendSum = nullptr;
};
