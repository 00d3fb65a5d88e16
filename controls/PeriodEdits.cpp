/*
 * Fills, steps and picks the start and end dates of a period, and builds the group box with the
 * buttons for it. The texts of the two edits are the only state: each function reads them, works
 * out new dates and writes them back. The bool results say whether the edits were written, and the
 * button handlers rely on that to decide whether to call changed.
 */
#include "controls/PeriodEdits.h"

#include "controls/CDlgCal.h"
#include "controls/Widgets.h"
#include "store/AccountingPeriod.h"
#include "store/DataHelpers.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {
using StepFunction = bool (*)(QString&, QString&, int);

// The shared body of the previous and next steps; the function passed in decides the direction.
bool Step(QLineEdit* startEdit, QLineEdit* endEdit, StepFunction step)
{
    QString start = startEdit->text();
    QString end = endEdit->text();
    // The step works on copies of the texts, so when it fails both edits stay as they were and
    // never show half a period.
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
    // The second check turns down numbers that form no calendar day, such as 30 February, before
    // they reach the picker.
    if (!StringToDate(edit->text(), &y, &m, &d) || !QDate::isValid(y, m, d))
        return false;
    // The picker's fields work both ways: they hold the date to open on, and after OK the date
    // chosen.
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
    // The edit's window is the parent, so the picker stands over the dialog or page it was opened
    // from. It lives only for this one call.
    CDlgCal picker(edit->window());
    return PickDateIntoEdit(edit, picker);
}

PeriodGroup NewPeriodGroup(QWidget* parent, const QString& caption, QObject* receiver, const std::function<void()>& changed)
{
    PeriodGroup group;
    // The box belongs to parent and the controls below to the box. PeriodGroup only points at
    // them, so it can be copied or dropped freely, but its pointers end with the box.
    group.box = new QGroupBox(caption, parent);
    group.box->setObjectName(QStringLiteral("periodGroup"));
    QGroupBox* box = group.box;
    group.start = NewReadOnlyEdit(box, QStringLiteral("startDateEdit"), 118);
    group.end = NewReadOnlyEdit(box, QStringLiteral("endDateEdit"), 118);
    group.pickStart = NewButton(box, QStringLiteral("pickStartButton"), QStringLiteral(".."));
    group.pickEnd = NewButton(box, QStringLiteral("pickEndButton"), QStringLiteral(".."));
    group.pickStart->setFixedWidth(40);
    group.pickEnd->setFixedWidth(40);
    group.previous = NewButton(box, QStringLiteral("previousMonthButton"), QStringLiteral("<< 이전달"));
    group.thisMonth = NewButton(box, QStringLiteral("thisMonthButton"), QStringLiteral("이번달"));
    group.next = NewButton(box, QStringLiteral("nextMonthButton"), QStringLiteral("다음달 >>"));
    auto* layout = new QGridLayout(box);
    layout->addWidget(NewLabel(box, QStringLiteral("startLabel"), QStringLiteral("시작일"), Qt::AlignCenter), 0, 0);
    layout->addWidget(group.start, 0, 1);
    layout->addWidget(group.pickStart, 0, 2);
    layout->addWidget(NewLabel(box, QStringLiteral("endLabel"), QStringLiteral("끝일"), Qt::AlignCenter), 1, 0);
    layout->addWidget(group.end, 1, 1);
    layout->addWidget(group.pickEnd, 1, 2);
    auto* steps = new QHBoxLayout;
    steps->addWidget(group.previous);
    steps->addWidget(group.thisMonth);
    steps->addWidget(group.next);
    // Row 2, one row high and three columns wide, so the step buttons run below the label, edit
    // and picker columns.
    layout->addLayout(steps, 2, 0, 1, 3);

    // The handlers outlive this call, so they capture the edit pointers and a copy of changed by
    // value; a reference to group or changed would dangle.
    QLineEdit* start = group.start;
    QLineEdit* end = group.end;
    // With receiver as the context, Qt drops the connection when receiver is destroyed, and
    // changed is not called on a page that is gone.
    QObject::connect(group.pickStart, &QPushButton::clicked, receiver, [start, changed] {
        if (PickDateIntoEdit(start))
            changed();
    });
    QObject::connect(group.pickEnd, &QPushButton::clicked, receiver, [end, changed] {
        if (PickDateIntoEdit(end))
            changed();
    });
    QObject::connect(group.previous, &QPushButton::clicked, receiver, [start, end, changed] {
        if (PrevAccountingPeriod(start, end))
            changed();
    });
    QObject::connect(group.next, &QPushButton::clicked, receiver, [start, end, changed] {
        if (NextAccountingPeriod(start, end))
            changed();
    });
    QObject::connect(group.thisMonth, &QPushButton::clicked, receiver, [start, end, changed] {
        // SetAccountingPeriod has no failure to report, so changed follows without a condition.
        SetAccountingPeriod(start, end);
        changed();
    });
    return group;
}

// All pointers except box must be set, as NewPeriodGroup leaves them.
void SetPeriodControlIds(const PeriodGroup& group)
{
    SetControlId(group.start, 1082);
    SetControlId(group.end, 1028);
    SetControlId(group.pickStart, 1072);
    SetControlId(group.pickEnd, 1073);
    SetControlId(group.previous, 1078);
    SetControlId(group.thisMonth, 1080);
    SetControlId(group.next, 1079);
}
