#include "controls/CDlgCal.h"

#include "controls/Widgets.h"
#include "platform/Clock.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSpinBox>
#include <QTextCharFormat>
#include <QToolButton>

namespace {
// The blue of Saturdays in the month calendar (Sundays stay the calendar's red).
constexpr QRgb kSaturdayBlue = qRgb(0, 0, 150);
}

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
    QTextCharFormat saturday = m_calendar->weekdayTextFormat(Qt::Saturday);
    saturday.setForeground(QColor(kSaturdayBlue));
    m_calendar->setWeekdayTextFormat(Qt::Saturday, saturday);
    ReadYearFirst();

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

void CDlgCal::ReadYearFirst()
{
    // Korean reads the year first ("2026년 12월"), Qt's header "12월 2026". Its buttons keep their work
    // (the year edit, the month menu) and only change places and texts.
    auto* bar = m_calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"));
    auto* layout = bar ? qobject_cast<QBoxLayout*>(bar->layout()) : nullptr;
    auto* month = m_calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    auto* year = m_calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
    auto* yearEdit = m_calendar->findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit"));
    if (!layout || !month || !year || !yearEdit || layout->indexOf(month) < 0 || layout->indexOf(year) < 0)
        return;
    // The month goes right of the year; the place holder the year edit fills stays beside the year.
    layout->removeWidget(month);
    layout->insertWidget(layout->indexOf(year) + 1, month);
    // The edit opens over the year at its own width; as wide a button keeps it off the month.
    year->setMinimumWidth(yearEdit->sizeHint().width());
    // Qt writes the bare year on every page and as the year edit closes (a suffix on the edit would
    // break its reading of the typed year), so "년" is added after both.
    m_yearButton = year;
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, &CDlgCal::ShowYear);
    year->installEventFilter(this);
    ShowYear();
}

void CDlgCal::ShowYear()
{
    m_yearButton->setText(QStringLiteral("%1년").arg(m_calendar->yearShown()));
}

bool CDlgCal::eventFilter(QObject* watched, QEvent* event)
{
    // However the year edit closes, the year button shows again just before Qt writes the year.
    if (watched == m_yearButton && event->type() == QEvent::Show)
        QMetaObject::invokeMethod(this, &CDlgCal::ShowYear, Qt::QueuedConnection);
    return QDialog::eventFilter(watched, event);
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
