#pragma once
#include "controls/CDlgVariableWrapper.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;

// The basis day as the options dialog reads it: the text as a signed integer, text that is no
// number reading 0. Empty when that is a day from 0 to 31, else the message that refuses it.
QString BasisDayRefusal(const QString& text);

// The options dialog: thirteen of the global options, shown when it opens and saved on OK.
class CDlgOption : public QDialog, public CDlgVariableWrapper
{
    Q_OBJECT
public:
    // reloadItemIndex rebuilds the category auto-completion index from the open book; it runs
    // after OK when the completion is on.
    explicit CDlgOption(std::function<void()> reloadItemIndex, QWidget* parent = nullptr);

    // Refuses a basis day outside 0 to 31 (the dialog stays open, nothing is saved); otherwise
    // saves every option, tells the main window the data changed and closes with OK.
    void OnOK();

private:
    void OnInitDialog();

    std::function<void()> m_reloadItemIndex;
    QComboBox* m_comboCalMode;
    QComboBox* m_comboJango1;
    QComboBox* m_comboJango2;
    QComboBox* m_comboFocus;
    QLineEdit* m_editBasisDay;
    QCheckBox* m_checkOneInstance;
    QCheckBox* m_checkMoney4Digit;
    QCheckBox* m_checkAutoupdate;
    QCheckBox* m_checkBackup;
    QCheckBox* m_checkAutocomp;
    QCheckBox* m_checkLoginFillin;
    QCheckBox* m_checkDollorDot;
    QCheckBox* m_checkAllowZero;
};
