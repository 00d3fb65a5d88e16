/*
 * Asks for one anniversary: month, day, name and two ticks. m_row is both input and result: a
 * caller that changes a record fills it before exec(), the first show copies it into the controls,
 * and accept() writes the controls back. The key in m_row is never altered here, so the caller can
 * hand the same row to its update. After a cancel m_row holds what it held before.
 */
#include "book/ui/CDlgDayInfoAdd.h"

#include "controls/Widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {
constexpr int kMaxName = 255;  // as many characters as the book stores

QLineEdit* NumberEdit(QWidget* parent, const QString& name)
{
    // The pattern allows at most four digits, so the text always fits an int. Entries such as 13
    // or -5 can be typed and are stopped later by InRange.
    QLineEdit* edit = NewEdit(parent, name);
    // Signed whole numbers only; the range is checked on OK.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,4}")), edit));
    edit->setFixedWidth(70);
    return edit;
}

// An empty edit reads as 0.
int ReadNumber(const QLineEdit* edit)
{
    // A lone minus sign, which the validator lets through, reads as 0 as well, since toInt()
    // returns 0 for text it cannot convert.
    return edit->text().toInt();
}
}

CDlgDayInfoAdd::CDlgDayInfoAdd(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dayInfoAddDialog"));
    setWindowTitle(QStringLiteral("기념일 입력"));
    // The starting value for a new record; loading a stored record into m_row replaces it.
    m_row.isholi = true;

    m_editMonth = NumberEdit(this, QStringLiteral("monthEdit"));
    m_editDay = NumberEdit(this, QStringLiteral("dayEdit"));
    m_checkHoli = NewCheck(this, QStringLiteral("blueCheck"), QStringLiteral("날짜 파란색으로 표시 그리고 붉은 동그라미"));
    m_checkLunar = NewCheck(this, QStringLiteral("lunarCheck"), QStringLiteral("음력입니다."));
    m_editName = NewEdit(this, QStringLiteral("nameEdit"), kMaxName);
    auto* ok = NewDefaultButton(this, QStringLiteral("okButton"), QStringLiteral("확인"));
    auto* cancel = NewButton(this, QStringLiteral("cancelButton"), QStringLiteral("취소"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(NewLabel(this, QStringLiteral("monthLabel"), QStringLiteral("월 :")), 0, 0);
    layout->addWidget(m_editMonth, 0, 1);
    layout->addWidget(NewLabel(this, QStringLiteral("monthRangeLabel"), QStringLiteral("(1~12)")), 0, 2);
    layout->addWidget(NewLabel(this, QStringLiteral("dayLabel"), QStringLiteral("일 :")), 1, 0);
    layout->addWidget(m_editDay, 1, 1);
    layout->addWidget(NewLabel(this, QStringLiteral("dayRangeLabel"), QStringLiteral("(1~31)")), 1, 2);
    layout->addWidget(m_checkHoli, 2, 0, 1, 4);
    layout->addWidget(m_checkLunar, 3, 0, 1, 4);
    layout->addWidget(NewLabel(this, QStringLiteral("nameLabel"), QStringLiteral("이름 :")), 4, 0);
    layout->addWidget(m_editName, 4, 1, 1, 2);
    layout->addWidget(NewLabel(this, QStringLiteral("nameHintLabel"), QStringLiteral("20자 이내")), 4, 3);
    // The fourth column takes the spare width, so the number edits and range labels stay together
    // on the left.
    layout->setColumnStretch(3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 5, 0, 1, 4);

    connect(ok, &QPushButton::clicked, this, &CDlgDayInfoAdd::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Checks the two numbers separately with both bounds included: 12 and 31 pass, while 13 or -1 as
// the month fails. The bounds begin at 0, which is also what an empty edit gives.
bool CDlgDayInfoAdd::InRange(int month, int day)
{
    return month >= 0 && month <= 12 && day >= 0 && day <= 31;
}

void CDlgDayInfoAdd::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The controls are filled at the first show and not in the constructor, because the caller
    // sets m_row in between. The flag keeps a later show from overwriting what the user typed.
    if (!m_bInitialised) {
        m_bInitialised = true;
        OnInitDialog();
    }
}

void CDlgDayInfoAdd::OnInitDialog()
{
    // A key of 0 or more marks a stored record to be changed; a negative one means a new record,
    // which starts with empty edits and the blue mark ticked.
    if (m_row.pkey >= 0) {
        m_editMonth->setText(QString::number(m_row.month));
        m_editDay->setText(QString::number(m_row.day));
        m_editName->setText(m_row.name);
        m_checkHoli->setChecked(m_row.isholi);
        m_checkLunar->setChecked(m_row.islunar);
    } else {
        m_checkHoli->setChecked(true);
    }
}

void CDlgDayInfoAdd::accept()
{
    // Both numbers are read and checked before m_row is touched. Input out of range leaves the
    // dialog open and m_row unchanged, without a message.
    const int month = ReadNumber(m_editMonth);
    const int day = ReadNumber(m_editDay);
    if (!InRange(month, day))
        return;
    m_row.month = month;
    m_row.day = day;
    m_row.name = m_editName->text();
    m_row.isholi = m_checkHoli->isChecked();
    m_row.islunar = m_checkLunar->isChecked();
    // Comes last, so m_row is complete by the time exec() returns to the caller.
    QDialog::accept();
}
