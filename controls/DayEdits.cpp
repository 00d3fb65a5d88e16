/*
 * The three edits are themselves the only store of the date: Show writes them and Date parses them
 * back, so MoveDays and Pick go through both.
 */
#include "controls/DayEdits.h"

#include "controls/CDlgCal.h"

#include <QLineEdit>

void DayEdits::Show(const QDate& date) const
{
    year->setText(QString::number(date.year()));
    month->setText(QString::number(date.month()));
    day->setText(QString::number(date.day()));
}

QDate DayEdits::Date() const
{
    // Empty or non-numeric text reads as 0, and a month or day of 0 makes the QDate invalid.
    return QDate(year->text().toInt(), month->text().toInt(), day->text().toInt());
}

void DayEdits::MoveDays(int days) const
{
    const QDate date = Date();
    // addDays carries over month ends: 2024-02-28 plus 2 gives 2024-03-01.
    if (date.isValid())
        Show(date.addDays(days));
}

bool DayEdits::Pick(QWidget* parent) const
{
    CDlgCal calendar(parent);
    const QDate date = Date();
    if (date.isValid()) {
        calendar.m_nYear = date.year();
        calendar.m_nMonth = date.month();
        calendar.m_nDay = date.day();
    }
    if (calendar.exec() != QDialog::Accepted)
        return false;
    Show(QDate(calendar.m_nYear, calendar.m_nMonth, calendar.m_nDay));
    return true;
}
