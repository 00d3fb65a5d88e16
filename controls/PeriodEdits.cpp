#include "controls/PeriodEdits.h"

#include "controls/CDlgCal.h"
#include "store/AccountingPeriod.h"
#include "store/DataHelpers.h"

#include <QLineEdit>

namespace {
using StepFunction = bool (*)(QString&, QString&, int);

bool Step(QLineEdit* startEdit, QLineEdit* endEdit, StepFunction step)
{
    QString start = startEdit->text();
    QString end = endEdit->text();
    if (!step(start, end, BasisDay()))
        return false;
    startEdit->setText(start);
    endEdit->setText(end);
    return true;
}
}

void SetAccountingPeriod(QLineEdit* startEdit, QLineEdit* endEdit)
{
    QString start, end;
    CurrentAccountingPeriodText(start, end);
    startEdit->setText(start);
    endEdit->setText(end);
}

bool PrevAccountingPeriod(QLineEdit* startEdit, QLineEdit* endEdit)
{
    return Step(startEdit, endEdit, PrevAccountingPeriodText);
}

bool NextAccountingPeriod(QLineEdit* startEdit, QLineEdit* endEdit)
{
    return Step(startEdit, endEdit, NextAccountingPeriodText);
}

bool PickDateIntoEdit(QLineEdit* edit, CDlgCal& picker)
{
    int y = 0, m = 0, d = 0;
    if (!StringToDate(edit->text(), &y, &m, &d) || !QDate::isValid(y, m, d))
        return false;
    picker.m_nYear = y;
    picker.m_nMonth = m;
    picker.m_nDay = d;
    if (picker.exec() != QDialog::Accepted)
        return false;
    edit->setText(DateToString(picker.m_nYear, picker.m_nMonth, picker.m_nDay));
    return true;
}

bool PickDateIntoEdit(QLineEdit* edit)
{
    CDlgCal picker(edit->window());
    return PickDateIntoEdit(edit, picker);
}
