#pragma once
#include "store/tagTransfer.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <QPoint>

class CDbEdit;
class CEdit_Auto;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

// The entry dialog of one income, expense or transfer, new or stored: date, category (picker,
// quick menu or auto-completion on the memo), amount, accounts, attribute, card instalments and
// transfer fee, with the frequent transactions that fill the form in one step.
//
// The opener may preset the date and category; after OK it reads the saved date, category and
// record, and m_bReenter (set by "저장후 다시 입력", cleared by "저 장") asks it for the next entry.
class CDlgTransfer : public QDialog
{
    Q_OBJECT
public:
    CDlgTransfer(int type, int transKey = -1, QWidget* parent = nullptr);
    ~CDlgTransfer() override;

    int m_nTransKey;
    int m_nType;
    int m_nHighKey = -1;
    int m_nPresetItem = -1;
    // The account type of each entry of the paying combo, in combo order.
    QList<int> m_arrAccountTypes;
    // -1 each: today.
    int m_nYear = -1;
    int m_nMonth = -1;
    int m_nDay = -1;
    bool m_bReenter = true;
    QString m_strHighName;
    QString m_strLowName;
    _tagTransfer m_rec;

    // Where the last saved dialog stood; the next one opens there. (-1, -1): nowhere yet.
    static QPoint s_ptTransferPos;
    // Cleared while an auto-completion pick selects the account, so the focus stays in the memo.
    static bool s_bFocusOnAccountChange;

    // The form as a record, and a record into the form; false, the form untouched, when the
    // record's category cannot be read (the cause told).
    _tagTransfer GetFormData() const;
    bool SetFormData(const _tagTransfer& transfer, bool forceAccounts);
    // Selects the category's account (unless the combo has a selection and force is false).
    void SelectAccountFor(int accountKey, bool force);
    void SelectAttribute(int code);

    // New entries of one type from the given day (-1: today) while each is saved with "저장후 다시
    // 입력": the next opens on the saved day and category; Ctrl held ends the series. onSaved
    // runs after every saved entry.
    static void EnterSeries(int type, int year, int month, int day, QWidget* parent,
                            const std::function<void(const CDlgTransfer&)>& onSaved);

    // The save of "저장후 다시 입력" (reenter) and "저 장"; true when stored and closed.
    bool Save(bool reenter);
    // Lays the frequent transaction of the list row over the form.
    void ChooseInput(int row);

    enum FocusTarget { FocusAmount = 100, FocusMemo = 101 };
    // The focus moves 50 ms later, after whatever the current action still does.
    void SetFocusLater(FocusTarget target);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void OnInitDialog();
    void SetDate(const QDate& date);
    void MoveDay(int days);
    void ShowCategory(int highKey, int lowKey, const QString& highName, const QString& lowName);
    // Shows the category with its attribute, and its account for a new transaction; false when
    // the category cannot be read.
    bool TakeCategory(int lowKey, bool viaAutoComplete);
    void OnPayAccountChanged();
    void FocusAfterCategory();
    void SetInstalmentEnabled(bool enabled);
    bool OnKeyRelease(int key, Qt::KeyboardModifiers modifiers);

    void OnPickDate();
    void OnPickCategory();
    void OnQuickMenu();
    void OnAutoCompletePick(int lowKey);
    void OnSwitchWindow();
    void OnSaveInput();
    void OnEditInput();
    void OnDeleteInput();
    void OnMoveInput(bool up);

    QLineEdit* m_editYear;
    QLineEdit* m_editMonth;
    QLineEdit* m_editDay;
    QLineEdit* m_editHigh;
    QLineEdit* m_editLow;
    QPushButton* m_btnQuick;
    CEdit_Auto* m_editMemo;
    CDbEdit* m_editMoney;
    QLabel* m_labelFrom;
    QLabel* m_labelTo;
    QComboBox* m_comboFrom;
    QComboBox* m_comboTo;
    QComboBox* m_comboAttribute;
    QLabel* m_labelHalbu;
    QComboBox* m_comboHalbu;
    QLabel* m_labelRate;
    QLineEdit* m_editRate;
    QLabel* m_labelPercent;
    QLabel* m_labelFee;
    CDbEdit* m_editFee;
    QListWidget* m_listInputs;
    QTimer* m_timerAmount;
    QTimer* m_timerMemo;
    bool m_bInitialised = false;
};
