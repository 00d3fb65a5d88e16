#pragma once
#include <QDate>
#include <QDialog>
#include <QStringList>

class CDbListCtrl;
class QPushButton;

// The scheduled transactions in one of three forms: due today (ticked rows are entered in one
// step, each on its due date), the recurring schedules (add, change, delete, reorder, enter one
// today) and the running instalment series (delete, reorder).
class CDlgAutoTrans : public QDialog
{
    Q_OBJECT
public:
    CDlgAutoTrans(bool todayInput, bool instalment, QWidget* parent = nullptr);

    bool m_bInstalment;
    bool m_bTodayInput;
    // The packed text of each row in row order: what the row enters (an instalment row: this
    // payment with its interest); a one-time edit replaces it.
    QStringList m_arrDatas;

    CDbListCtrl* List() const { return m_list; }

    // Opens the due list over parent when something is due; true when it was shown. Never two at
    // once: false while one is open.
    static bool OfferDueSchedules(QWidget* parent);
    // Closes the open due list without entering anything (before another user logs in).
    static void CloseDueSchedules();

signals:
    // A schedule was entered today from the recurring form: the main window refreshes its panel
    // (the owner connects it queued).
    void transactionEntered();

public slots:
    // Enter does nothing here; the due form closes itself after entering.
    void accept() override {}

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    void FillList();
    QDate ListedDue(int row) const;
    void OnAdd();
    void OnEdit();
    void OnEditOnce(int row);
    void OnDelete();
    void OnMove(bool up);
    void OnEnterDue();
    void OnEnterToday();

    CDbListCtrl* m_list;
    QPushButton* m_buttonAdd;
    QPushButton* m_buttonEdit;
    QPushButton* m_buttonDelete;
    QPushButton* m_buttonEnter;
    QPushButton* m_buttonUp;
    QPushButton* m_buttonDown;
    bool m_bInitialised = false;
};
