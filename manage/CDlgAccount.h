#pragma once
#include "controls/CResizingDialog.h"
#include "store/tagAccount.h"

#include <QMap>
#include <array>

class CDbEdit;
class CDbListCtrl;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The accounts panel: every account with its kind, balance, valuation and savings details, the
// five totals over all accounts, a form to add, modify and delete accounts, the kind editor, the
// check-card link, printing and export. Enter and Esc do nothing.
class CDlgAccount : public CResizingDialog
{
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 137;

    explicit CDlgAccount(QWidget* parent = nullptr);

    // Refills the kinds, the list and the totals. The form empties, no kind is chosen and the
    // check link is off: nothing of an earlier book or user stays on the page.
    void Reload();
    // Moves an account out of the form and into it. The form shows amounts as the money option
    // has them, which may be fewer decimals than the book keeps.
    void GetForm(_tagAccount& account) const;
    void SetForm(const _tagAccount& account);
    void ShowTotals();

    CDbListCtrl* List() const { return m_list; }

public slots:
    void accept() override {}
    void reject() override {}

protected:
    bool event(QEvent* event) override;

private:
    void OnBnClickedAdd();
    void OnBnClickedModify();
    void OnBnClickedDelete();
    void OnLvnItemchangedList();
    void OnBnClickedKinds();
    void OnBnClickedHelp();
    void OnBnClickedPrint();
    void OnFilePrint();
    void OnBnClickedExport();
    void OnBnClickedCheckLink();

    void BuildControls();
    void FillKinds();
    // The kinds were edited: the combo and both maps anew; the selected account is read again,
    // so the check link follows its kind's type.
    void OnKindsChanged();
    void ShowSelectedAccount();
    // The row and the form show the account as the book holds it after a change, so that an
    // amount counts as untouched only since it was last seen stored.
    void ShowStoredAccount(int row);
    void ClearForm();
    void WriteRow(int row, const _tagAccount& account);
    int SelectedKey(int row) const;
    // The money edits in the order of kAmounts: balance, valuation, monthly payment, profit.
    std::array<const CDbEdit*, 4> AmountEdits() const;
    // The amounts of the form that still show what SetForm gave them for the stored account
    // take its stored values, to all their decimals (FieldAmount). False when a changed amount is
    // one the book cannot keep as shown.
    bool KeepUntouchedAmounts(const _tagAccount& stored, _tagAccount& account) const;
    // A write the book refused: the store's cause (or the usual text) is shown.
    static void ReportFailure(const QString& usual);
    // Whether the kinds were read; says so when they were not.
    bool KindsRead() const;

    CDbEdit* m_editMoney = nullptr;
    CDbEdit* m_editMoneyMonth = nullptr;
    CDbEdit* m_editMoneyPlus = nullptr;
    CDbEdit* m_editValueMoney = nullptr;
    // Kind key to name and to type.
    QMap<int, QString> m_mapName;
    QMap<int, int> m_mapType;
    // Whether the kinds were read: without them the form would store every account kindless.
    bool m_bKindsRead = false;
    // The account SetForm showed (-1 for none) and the texts it gave the four money edits.
    int m_nShownKey = -1;
    QString m_shownAmounts[4];
    CDbListCtrl* m_list = nullptr;
    QComboBox* m_comboKind = nullptr;

    QLineEdit* m_editTotals[5] = {};
    QLineEdit* m_editName = nullptr;
    QLineEdit* m_editNumber = nullptr;
    QLineEdit* m_editRate = nullptr;
    QLineEdit* m_editMonth = nullptr;
    QLineEdit* m_editOutDay = nullptr;
    QLineEdit* m_editTransDay = nullptr;
    QPlainTextEdit* m_editMemo = nullptr;
    QPushButton* m_buttonCheck = nullptr;
};
