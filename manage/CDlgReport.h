#pragma once
#include "controls/CResizingDialog.h"

#include <functional>

class CDbListCtrl;
class QButtonGroup;
class QLineEdit;
class QListWidget;
class QPushButton;

// The reports panel: the period, the transaction type, the ten report kinds and, for the yearly
// ones, the year on the left; the report on the right. A category row drills down into its
// transactions; the report prints, exports and becomes a chart. Enter and Esc do nothing.
class CDlgReport : public CResizingDialog
{
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 150;

    // Opens the transactions of one category over a period (six numbers), a major category
    // when major is set; true when they were changed or deleted there.
    using DetailOpener = std::function<bool(QWidget* parent, const int period[6], bool major, int key)>;
    // The program gives the category detail list; without an opener there is no drill-down.
    static void SetDetailOpener(DetailOpener opener);

    explicit CDlgReport(QWidget* parent = nullptr);

    // Builds the report of the chosen kind anew; the panel's refresh.
    void RunReport();

    CDbListCtrl* List() const { return m_list; }
    // The place in the kind list, -1 for none.
    int Position() const;
    // 0 income, 1 expense, 2 transfer, -1 none chosen.
    int TransactionType() const;
    // The leading number of the chosen year ("2024년"), 0 for none.
    int SelectedYear() const;
    // The title of the report on display for prints, exports and charts; a refused period
    // shows its message and gives no title.
    QString Title();

public slots:
    void accept() override {}
    void reject() override {}

protected:
    bool event(QEvent* event) override;

private:
    void BuildControls();
    void OnKindChange();
    void OnListRightClick();
    void OnPrint();
    void OnChart();
    void OnExtra();
    void OnExport();
    // Gives every row its major name before sorting or deleting rows; once per report.
    void FillBlanks();
    void WidenColumns(int position);

    CDbListCtrl* m_list = nullptr;
    QListWidget* m_kinds = nullptr;
    QListWidget* m_years = nullptr;
    QLineEdit* m_start = nullptr;
    QLineEdit* m_end = nullptr;
    QButtonGroup* m_types = nullptr;
    QPushButton* m_extra = nullptr;
    bool m_bBlankFilled = false;
};
