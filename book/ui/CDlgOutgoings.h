#pragma once
#include "controls/CHeaderLock.h"
#include "controls/DayEdits.h"

#include <QDialog>

class CDbEdit;
class CEditList;
class QListWidget;

// "여러 지출을 한 번에 입력하기": several expenses typed on the editable grid, one per row, and
// stored together with "지출 입력" (every row or none). The opener presets the dialog date (-1
// each: today), which dates the rows added afterwards; after OK it reloads its view.
class CDlgOutgoings : public QDialog
{
    Q_OBJECT
public:
    explicit CDlgOutgoings(QWidget* parent = nullptr);
    ~CDlgOutgoings() override;

    int m_nYear = -1;
    int m_nMonth = -1;
    int m_nDay = -1;

    // The editor kind of each grid column.
    static int GetColumnKind(int column);

    // Appends a row on the dialog date; returns it.
    int AddRow();
    // Deletes the first selected row, or the last one when none is selected; no question.
    void OnDeleteRow();
    void OnPickDate();
    void OnPrevDay();
    void OnNextDay();
    // Lays the frequent transaction of the list row into the grid's last row while that has no
    // category yet, else into a new row, and opens its memo (or amount) cell.
    void OnSelectFrequent(int listRow);
    // The date picker for the row's date.
    void OnEditDate(int row);
    // Checks and stores every row; closes on success.
    bool OnSaveAll();

    // What the grid asks of the dialog.
    void FillMinorChoices(int row);
    void FillAccountChoices();
    void UpdateTotal();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void OnInitDialog();
    // The choice lists, once at opening.
    void FillChoices();

    DayEdits m_date;
    CHeaderLock m_headerLock;
    QListWidget* m_listInputs;
    CEditList* m_list;
    CDbEdit* m_editTotal;
    bool m_bInitialised = false;
};
