// Figures for the month calendar: turning to the next month and painting it into an image, with
// every day of the month carrying income, expense, transfer and a memo title; and the same on a
// book of 100,000 transactions, where a turn reloads the month and refills both day panes.
#include "bench/BenchBook.h"
#include "book/ui/CCalendarCtrl.h"
#include "book/ui/CIncomeWnd.h"
#include "book/CTransferCalData.h"
#include "book/ICalData.h"
#include "controls/CDbListCtrl.h"
#include "platform/Clock.h"
#include "store/DateIndexes.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {
// Every day of every month is full; a month change counts as a reload.
class FullMonths final : public ICalData
{
public:
    int GetFirstItem(CKoreanDate date, _tagDayCell* item) override
    {
        if (date.GetYear() != m_nYear || date.GetMonth() != m_nMonth)
            return 0;
        item->income = Money::FromInteger(1000LL * date.GetDay() + 500000);
        item->expense = Money::FromInteger(12345LL * date.GetDay());
        item->transfer = Money::FromInteger(250000);
        item->memo = QStringLiteral("메모 %1").arg(date.GetDay());
        return 1;
    }
    bool GetNextItem(_tagDayCell*) override { return false; }
    bool GetItem(CKoreanDate date, int, _tagDayCell* item) override { return GetFirstItem(date, item) > 0; }
    bool Refresh(CKoreanDate date, bool bForce, int, int) override
    {
        const bool reload = bForce || date.GetYear() != m_nYear || date.GetMonth() != m_nMonth;
        m_nYear = date.GetYear();
        m_nMonth = date.GetMonth();
        return reload;
    }
    void OnDayRClick(CKoreanDate, int, int) override {}
    void OnItemRClick(CKoreanDate, int, int, int) override {}
    bool OnDayDblClk(CKoreanDate) override { return false; }
    bool OnItemDblClk(CKoreanDate, int) override { return false; }
    QString GetDayTip(CKoreanDate) override { return {}; }
    void OnDayKeyDown(int, int, int) override {}
    void OnItemKeyDown(int, int, int) override {}
    QString GetMonthTotal(int index) override { return QStringLiteral("%1,000,000").arg(index + 1); }

private:
    int m_nYear = 0;
    int m_nMonth = 0;
};

void BM_NextMonthPainted(benchmark::State& state)
{
    FullMonths data;
    CCalendarCtrl calendar(nullptr, &data);
    calendar.resize(900, 640);
    QImage image(calendar.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QApplication::sendEvent(&calendar, &key);
        calendar.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_NextMonthPainted)->Unit(benchmark::kMillisecond);

// Back and forth between June and July 2015 of the big book, as the program shows it: the
// book's data source, the two day panes and the calendar of a 1024 x 720 window.
void BM_MonthSwitchOnBook(benchmark::State& state)
{
    BenchBook book;
    if (!book.Ok() || !EnsureDateIndexes()) {
        state.SkipWithError("book not filled");
        return;
    }
    Clock::SetFixed(QDateTime(QDate(2015, 6, 15), QTime(9, 0)));
    CTransferCalData data;
    CIncomeWnd income(true);
    CIncomeWnd spending(false);
    income.resize(300, 220);
    spending.resize(300, 440);
    CCalendarCtrl calendar(nullptr, &data);
    calendar.resize(720, 660);
    QImage image(calendar.size(), QImage::Format_ARGB32_Premultiplied);
    bool forward = true;
    for (auto _ : state) {
        QKeyEvent key(QEvent::KeyPress, forward ? Qt::Key_PageDown : Qt::Key_PageUp, Qt::NoModifier);
        QApplication::sendEvent(&calendar, &key);
        calendar.render(&image);
        benchmark::DoNotOptimize(image.constBits());
        forward = !forward;
    }
    state.counters["pane rows"] = income.List()->GetItemCount() + spending.List()->GetItemCount();
    Clock::Reset();
}
BENCHMARK(BM_MonthSwitchOnBook)->Unit(benchmark::kMillisecond);
}
