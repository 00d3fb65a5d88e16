#include "controls/CDlgCal.h"

#include "controls/Widgets.h"
#include "platform/Clock.h"

#include <QCalendarWidget>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

CDlgCal::CDlgCal(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("calDialog"));
    setWindowTitle(QStringLiteral("날짜선택"));
    const QDate today = Clock::Today();
    m_nYear = today.year();
    m_nMonth = today.month();
    m_nDay = today.day();

    auto* todayButton = NewButton(this, QStringLiteral("todayButton"), QStringLiteral("오늘"));
    SetControlId(todayButton, 3);

    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("calendar"));
    SetControlId(m_calendar, 1065);
    m_calendar->setLocale(QLocale(QLocale::Korean, QLocale::SouthKorea));
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);

    auto* close = NewButton(this, QStringLiteral("closeButton"), QStringLiteral("닫기"));

    connect(todayButton, &QPushButton::clicked, this, [this] { TakeDate(Clock::Today()); });
    connect(m_calendar, &QCalendarWidget::clicked, this, &CDlgCal::TakeDate);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(todayButton);
    top->addStretch(1);
    layout->addLayout(top);
    layout->addWidget(m_calendar, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(close);
    layout->addLayout(bottom);
}

void CDlgCal::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        OnInitDialog();
    QDialog::showEvent(event);
}

void CDlgCal::OnInitDialog()
{
    const QDate preset(m_nYear, m_nMonth, m_nDay);
    m_calendar->setSelectedDate(preset.isValid() ? preset : Clock::Today());
    // 120 pixels left of and above the mouse, kept on the screen under it.
    adjustSize();
    const QPoint cursor = QCursor::pos();
    QPoint topLeft = cursor - QPoint(120, 120);
    if (const QScreen* screen = QGuiApplication::screenAt(cursor)) {
        const QRect area = screen->availableGeometry();
        topLeft.setX(qBound(area.left(), topLeft.x(), qMax(area.left(), area.right() - width())));
        topLeft.setY(qBound(area.top(), topLeft.y(), qMax(area.top(), area.bottom() - height())));
    }
    move(topLeft);
}

void CDlgCal::TakeDate(const QDate& date)
{
    m_nYear = date.year();
    m_nMonth = date.month();
    m_nDay = date.day();
    accept();
}

void CDlgCal::keyPressEvent(QKeyEvent* event)
{
    // Enter does not end the picker; only a chosen date, "오늘", "닫기" or Esc do.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}
