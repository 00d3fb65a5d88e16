#pragma once
#include "store/tagTransfer.h"

#include <QDialog>

class CDbEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;

// The editor of a frequent transaction: which parts of a transaction the template keeps
// (category, amount, accounts, attribute) with their values, a memo and a title. For the entry
// form it stores the template itself (new or stored); in schedule mode it only builds the packed
// text for the scheduled-transaction editor.
class CDlgAddInput : public QDialog
{
    Q_OBJECT
public:
    CDlgAddInput(int type, const _tagTransfer& transfer, bool isNew, QWidget* parent = nullptr);

    int m_nType;
    // The values the editor starts from; on OK low, from, to and ttype hold the stored parts.
    _tagTransfer m_rec;
    // The template's key: set by the caller for a stored one, by the insert for a new one.
    int m_nKey = -1;
    // The packed text built by OK (plain: quotes are not doubled).
    QString m_strDatas;
    // The entry form's minor category, for the suggested title of a new template.
    QString m_strLowName;
    bool m_bNew;
    // The stored template's title.
    QString m_strTitle;
    bool m_bSchedule = false;

    // The title offered for a new template made from an entry form.
    static QString SuggestedTitle(const QString& lowName, const QString& memo, double amount);

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    void ShowCategory();
    void OnPickCategory();
    // The selected account or attribute when its part is kept; the record's value when nothing is selected.
    static int CheckedData(const QCheckBox* check, const QComboBox* combo, int current);

    QLineEdit* m_editTitle;
    QCheckBox* m_checkItem;
    QLineEdit* m_editItem;
    QLineEdit* m_editMemo;
    QCheckBox* m_checkMoney;
    CDbEdit* m_editMoney;
    QCheckBox* m_checkFrom;
    QComboBox* m_comboFrom;
    QCheckBox* m_checkTo;
    QComboBox* m_comboTo;
    QCheckBox* m_checkAttribute;
    QComboBox* m_comboAttribute;
    bool m_bInitialised = false;
};
