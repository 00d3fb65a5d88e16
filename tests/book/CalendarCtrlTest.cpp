/*
 * Drives a month calendar widget with synthetic Qt mouse, wheel and key events and checks what
 * follows in three places: the widget's own state, the log it keeps of its last paint, and the
 * calls a fake data source records. Each test builds its own fixture, which fixes the clock before
 * creating the widget, because the date at the start is today. Data is then put into the fake, the
 * calendar is painted, and input is sent. The paint in between matters: item areas and painted
 * cells are read from its results, so they describe the size and data of the last paint only.
 */
#include "book/ui/CCalNumberEdit.h"
#include "book/ui/CCalendarCtrl.h"
#include "calendar/DayInfo.h"
#include "platform/COption.h"
#include "platform/Clock.h"
#include "tests/book/FakeCalData.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>

using namespace CalLayout;

namespace {
// The clock is global, and the calendar takes its first date from it, so this has to run before
// the widget is built. Calling it later is no way to move an existing calendar.
void SetToday(int year, int month, int day)
{
    Clock::SetFixed(QDateTime(QDate(year, month, day), QTime(9, 0)));
}

// Compares day numbers, so only the calendar day counts and nothing else a date object may carry.
bool SameDay(const CKoreanDate& date, int year, int month, int day)
{
    return date.GetDayNumber() == CKoreanDate::DayNumber(year, month, day);
}

// For failure messages: gtest can stream a std::string, while QString has no operator for standard
// streams.
std::string Text(const CKoreanDate& date)
{
    return date.Format(CKoreanDate::Solar).toStdString();
}

// The view behind the calendar: counts the splitter drags it is told of.
class ParentView : public QWidget
{
public:
    // Raised through a queued connection, so it lags behind the mouse events until the event loop
    // has run.
    int splitterMessages = 0;
};

// A calendar over a fake source, on a given today, laid out 703 pixels wide.
struct CalendarFixture {
    // The order of these three members matters. Members are destroyed in reverse, so the calendar
    // goes first, while its source and its parent still exist. Were the parent destroyed before
    // it, Qt would delete the child widget that the unique_ptr still owns.
    FakeCalData data;
    ParentView parent;
    std::unique_ptr<CCalendarCtrl> calendar;

    explicit CalendarFixture(int year = 2026, int month = 12, int day = 15, QSize size = QSize(703, 600))
    {
        SetToday(year, month, day);
        // All eight sums differ, so a totals box that picks the wrong one cannot pass by chance.
        // The left box, for example, first shows the sixth, eighth and seventh of them.
        data.totals = {QStringLiteral("120,000"), QStringLiteral("850,000"), QStringLiteral("1,182,000"),
                       QStringLiteral("300,000"), QStringLiteral("882,000"), QStringLiteral("3,200,000"),
                       QStringLiteral("250,000"), QStringLiteral("2,032,000")};
        parent.resize(size);
        calendar = std::make_unique<CCalendarCtrl>(&parent, &data);
        // The parent is the context object, so the lambda runs in its thread and the connection
        // ends with it. Being queued, nothing is counted before processEvents().
        QObject::connect(calendar.get(), &CCalendarCtrl::splitterDragged, &parent, [this] { ++parent.splitterMessages; },
                         Qt::QueuedConnection);
        // No layout is involved: the calendar covers the parent exactly until a test resizes it.
        calendar->setGeometry(QRect(QPoint(0, 0), size));
    }

    CCalendarCtrl& Cal() { return *calendar; }

    // Paints once, as the screen would, so the cells know their items.
    QImage Paint() { return calendar->grab().toImage(); }

    // Null when the day is not in the painted grid. The pointer leads into the log of the last
    // paint, so look the day up again after another Paint() instead of keeping it.
    const CalPaintedCell* PaintedDay(int year, int month, int day) const
    {
        for (const CalPaintedCell& cell : calendar->LastPaint().cells) {
            if (SameDay(cell.day, year, month, day))
                return &cell;
        }
        return nullptr;
    }

    QPoint CellCentre(int row, int col)
    {
        QRect rect;
        // EXPECT and not ASSERT, because gtest's fatal assertions return without a value and so
        // need a void function.
        EXPECT_TRUE(calendar->GetCellRect(row, col, rect));
        return rect.center();
    }

    QPoint DayCentre(int year, int month, int day)
    {
        // The cell comes as a point, x for the column and y for the row, while CellCentre takes
        // the row first. It is worked out from the date alone, so it is the place in that date's
        // own month: 30 April 2023 gives row 5, although May's grid shows the same day in row 0.
        // Use this only while the month of the date is on screen.
        const QPoint cell = CellOfDate(CKoreanDate(year, month, day));
        return CellCentre(cell.y(), cell.x());
    }

    // The point is in the calendar's coordinates. sendEvent delivers at once, so the effects can
    // be checked on return. As in Qt's own events, button is the one that caused the event and
    // buttons are those held down after it.
    void Send(QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, point, calendar->mapToGlobal(point), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(calendar.get(), &event);
    }
    void Press(QPoint point, Qt::MouseButton button = Qt::LeftButton) { Send(QEvent::MouseButtonPress, point, button, button); }
    // The released button no longer counts as held, hence NoButton for the second argument.
    void Release(QPoint point, Qt::MouseButton button = Qt::LeftButton) { Send(QEvent::MouseButtonRelease, point, button, Qt::NoButton); }
    void Click(QPoint point, Qt::MouseButton button = Qt::LeftButton)
    {
        Press(point, button);
        Release(point, button);
    }
    // No button causes a move; the held ones are what tells a drag from hovering.
    void Move(QPoint point, Qt::MouseButtons buttons) { Send(QEvent::MouseMove, point, Qt::NoButton, buttons); }
    // Follows the order in which Qt reports a double click: press, release, double click, release.
    // The second press is replaced by the double click event, so the calendar has already handled
    // a whole single click on the point when it arrives.
    void DoubleClick(QPoint point)
    {
        Click(point);
        Send(QEvent::MouseButtonDblClick, point, Qt::LeftButton, Qt::LeftButton);
        Release(point);
    }
    // The angle is in eighths of a degree, 120 for one notch of a common wheel; positive y turns
    // away from the user. The pixel delta stays empty, so only the angle can page.
    void Wheel(QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPointF at(100, 300);
        QWheelEvent event(at, calendar->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(calendar.get(), &event);
    }
};

// December 2026 as the screenshot shows it.
void FillDecember(FakeCalData& data)
{
    data.Day(2026, 12, 1).expense = Money::FromInteger(45800);
    data.Day(2026, 12, 3).income = Money::FromInteger(3200000);
    data.Day(2026, 12, 3).memo = QStringLiteral("12월 월급");
    data.Day(2026, 12, 7).expense = Money::FromInteger(128000);
    data.Day(2026, 12, 7).transfer = Money::FromInteger(250000);
    data.Day(2026, 12, 10).expense = Money::FromInteger(12500);
    data.Day(2026, 12, 15).expense = Money::FromInteger(32000);
    data.Day(2026, 12, 15).transfer = Money::FromInteger(100000);
    data.Day(2026, 12, 15).memo = QStringLiteral("점심 모임");
    data.Day(2026, 12, 19).expense = Money::FromInteger(89000);
    data.Day(2026, 12, 24).memo = QStringLiteral("성탄 장보기");
    data.Day(2026, 12, 25).expense = Money::FromInteger(156000);
    data.Day(2026, 12, 28).expense = Money::FromInteger(850000);
    // Longer than a cell can show: 703 pixels over seven columns leave about 100 for each. With
    // the expense on the same day the memo becomes the second line, which is where the ellipsis is
    // looked for.
    data.Day(2026, 12, 28).memo = QStringLiteral("자동차 보험료 연납과 정기 점검 비용");
    data.Day(2026, 12, 31).expense = Money::FromInteger(64000);
    data.Day(2026, 12, 31).income = Money::FromInteger(50000);
    // Outside the month: never shown in December's grey cells.
    data.Day(2026, 11, 30).income = Money::FromInteger(999);
    data.Day(2027, 1, 2).expense = Money::FromInteger(999);
}
}

TEST(CalendarCtrl, PaintedCellsCarryTheSourceSums)
{
    CalendarFixture fixture;
    FillDecember(fixture.data);
    // Day names come from a table outside the fixture and have to be there before the paint. The
    // built-in entries give 25 December its name and holiday colour, the added one gives 9
    // December its ring, colour and name.
    LoadBuiltinDayInfo();
    AddUserDayInfo({12, 9, 2, CKoreanDate::Solar, QStringLiteral("결혼기념일")});
    const QImage image = fixture.Paint();
    ASSERT_FALSE(image.isNull());

    const CalPaintLog& log = fixture.Cal().LastPaint();
    EXPECT_EQ(log.title, QStringLiteral("2026년 12월"));
    EXPECT_EQ(log.columnTitles.first(), QStringLiteral("일요일"));
    EXPECT_EQ(log.totals.values1, QStringLiteral("3,200,000\n2,032,000\n250,000"));
    EXPECT_EQ(log.totals.values2, QStringLiteral("120,000\n850,000\n1,182,000"));
    // 1 December 2026 is a Tuesday, so two November days come first: 2 + 31 = 33 cells, filled up
    // to 35 with 1 and 2 January. That is why 30 November and 2 January can be looked up below.
    ASSERT_EQ(log.cells.size(), 35u) << "five weeks";
    EXPECT_TRUE(SameDay(log.cells.front().day, 2026, 11, 29));

    struct Case {
        int day;
        QStringList lines;
    };
    // The lines come in a fixed order, income, expense, transfer, memo, and a sum that was not
    // entered takes no line. Day 31 has its expense set first and still shows the income on top;
    // day 2 has no data and no lines.
    for (const Case& c : {Case{3, {QStringLiteral("수입 3,200,000"), QStringLiteral("12월 월급")}},
                          Case{15, {QStringLiteral("지출 32,000"), QStringLiteral("이체 100,000"), QStringLiteral("점심 모임")}},
                          Case{24, {QStringLiteral("성탄 장보기")}},
                          Case{31, {QStringLiteral("수입 50,000"), QStringLiteral("지출 64,000")}}, Case{2, {}}}) {
        const CalPaintedCell* cell = fixture.PaintedDay(2026, 12, c.day);
        ASSERT_NE(cell, nullptr) << c.day;
        EXPECT_EQ(cell->lines, c.lines) << "December " << c.day;
    }
    const QStringList longMemo = fixture.PaintedDay(2026, 12, 28)->lines;
    ASSERT_EQ(longMemo.size(), 2);
    EXPECT_TRUE(longMemo[1].startsWith(QStringLiteral("자동차")));
    EXPECT_TRUE(longMemo[1].endsWith(QChar(0x2026))) << "a memo wider than the cell ends in an ellipsis";
    EXPECT_TRUE(fixture.PaintedDay(2026, 11, 30)->lines.isEmpty()) << "another month's data stays out of the grey cells";
    EXPECT_TRUE(fixture.PaintedDay(2027, 1, 2)->lines.isEmpty());

    const CalPaintedCell* anniversary = fixture.PaintedDay(2026, 12, 9);
    EXPECT_TRUE(anniversary->ring);
    EXPECT_EQ(anniversary->numberColor.rgb(), kFlaggedDay);
    EXPECT_EQ(anniversary->names, QStringLiteral("결혼기념일"));
    EXPECT_EQ(fixture.PaintedDay(2026, 12, 25)->numberColor.rgb(), kHolidayDay);
    EXPECT_EQ(fixture.PaintedDay(2026, 12, 25)->names, QStringLiteral("성탄절"));
    // Lunar 11.26 falls on 14 December 2026 (lunar 11.1 on 19 November would be grey).
    EXPECT_EQ(fixture.PaintedDay(2026, 12, 14)->lunar, LunarText(CKoreanDate(2026, 12, 14)));
    int lunarDays = 0;
    for (const CalPaintedCell& cell : log.cells)
        lunarDays += cell.lunar.isEmpty() ? 0 : 1;
    // A lower bound, so the test does not fix which days carry a lunar date beyond the 14th
    // checked above.
    EXPECT_GE(lunarDays, 6);

    // The item areas of the days with data are known to the mouse after the paint.
    const QPoint d15 = CellOfDate(CKoreanDate(2026, 12, 15));
    // One item, although the cell shows three lines: the sums and the memo of a day are selected
    // together. Item index 0 therefore stands for the whole block in the click tests.
    EXPECT_EQ(fixture.Cal().Cell(d15.y(), d15.x()).nItems, 1);
    EXPECT_FALSE(fixture.Cal().Cell(d15.y(), d15.x()).rcItems.isEmpty());
    EXPECT_FALSE(fixture.Cal().Cell(d15.y(), d15.x()).bScroll);

    // Another calendar mode shows the other totals at the next paint, without a reload.
    const size_t refreshes = fixture.data.refreshes.size();
    // The last value on the left changes from 250,000 to 300,000. All eight sums are already at
    // hand, so the number of refreshes must not grow.
    g_optCalMode.SetInt(1);
    fixture.Paint();
    EXPECT_EQ(fixture.Cal().LastPaint().totals.values1, QStringLiteral("3,200,000\n2,032,000\n300,000"));
    EXPECT_EQ(fixture.Cal().LastPaint().totals.labels2, QStringLiteral("카드지출:\n고정지출:\n전체-고정-저축/투자:"));
    EXPECT_EQ(fixture.data.refreshes.size(), refreshes);

    // The screenshot for the documentation, when asked for.
    const QString shot = qEnvironmentVariable("PW_CALENDAR_SHOT");
    if (!shot.isEmpty()) {
        // Undoes the switch to mode 1 above, so the picture shows the first set of totals. The
        // variable holds the file name, and Qt picks the image format from its suffix.
        g_optCalMode.SetInt(0);
        fixture.parent.resize(900, 640);
        fixture.Cal().resize(900, 640);
        fixture.Cal().setFocus();
        fixture.Cal().grab().save(shot);
    }
}

TEST(CalendarCtrl, SelectedDayLooksSelected)
{
    CalendarFixture fixture;
    fixture.Paint();
    const CalPaintedCell* today = fixture.PaintedDay(2026, 12, 15);
    // The parent has not been shown yet, so the calendar cannot have the focus here.
    EXPECT_EQ(today->numberColor.rgb(), kNormalDay) << "without the keyboard the number keeps its colour";

    // A hidden widget cannot take the focus, and window activation arrives through the event loop.
    // Hence the show, the activation and processEvents() before the check, which is fatal because
    // the colours below mean nothing without focus.
    fixture.parent.show();
    fixture.Cal().activateWindow();
    fixture.Cal().setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(fixture.Cal().hasFocus());
    fixture.Paint();
    EXPECT_EQ(fixture.PaintedDay(2026, 12, 15)->numberColor.rgb(), qRgb(255, 255, 255)) << "inverted while focused";

    // Also turns item mode on. The widget keeps its focus, so the colour going back to normal is
    // the effect of the mode alone.
    fixture.Cal().SelectToday();
    fixture.Paint();
    EXPECT_TRUE(fixture.Cal().IsItemMode());
    EXPECT_EQ(fixture.PaintedDay(2026, 12, 15)->numberColor.rgb(), kNormalDay) << "item mode keeps the colour";
}

TEST(CalendarCtrl, KeysMoveTheSelectionAcrossMonths)
{
    struct Case {
        const char* name;
        int year, month, day;
        int key;
        Qt::KeyboardModifiers modifiers;
        int toYear, toMonth, toDay;
    };
    // Where the target equals the start, the key must do nothing. The lowest date is 1 January of
    // year 3: from 5 January a week up would be 29 December of year 2, so the selection stays put
    // instead of stopping at the 1st. Paging by month or year keeps the day where it can and
    // otherwise takes the last day of the month, as from 31 January to 29 February 2024.
    const Case cases[] = {
        {"PgDn clamps to the leap day", 2024, 1, 31, Qt::Key_PageDown, Qt::NoModifier, 2024, 2, 29},
        {"PgUp clamps to February's end", 2023, 3, 31, Qt::Key_PageUp, Qt::NoModifier, 2023, 2, 28},
        {"Ctrl+PgUp goes back a year", 2024, 2, 29, Qt::Key_PageUp, Qt::ControlModifier, 2023, 2, 28},
        {"Ctrl+PgDn goes on a year", 2026, 12, 15, Qt::Key_PageDown, Qt::ControlModifier, 2027, 12, 15},
        {"Right into the next year", 2026, 12, 31, Qt::Key_Right, Qt::NoModifier, 2027, 1, 1},
        {"Left into the previous month", 2027, 1, 1, Qt::Key_Left, Qt::NoModifier, 2026, 12, 31},
        {"Down a week into the next month", 2026, 12, 29, Qt::Key_Down, Qt::NoModifier, 2027, 1, 5},
        {"Up a week within the month", 2026, 12, 8, Qt::Key_Up, Qt::NoModifier, 2026, 12, 1},
        {"Left on the first day shown does nothing", 3, 1, 1, Qt::Key_Left, Qt::NoModifier, 3, 1, 1},
        {"Up near the first day shown does nothing", 3, 1, 5, Qt::Key_Up, Qt::NoModifier, 3, 1, 5},
    };
    for (const Case& c : cases) {
        // A new calendar for each case, since the starting date can only come from the fixed
        // clock.
        CalendarFixture fixture(c.year, c.month, c.day);
        ASSERT_TRUE(SameDay(fixture.Cal().GetDate(), c.year, c.month, c.day)) << c.name;
        // Drops what the setup recorded, so the count below belongs to the key alone.
        fixture.data.refreshes.clear();

        QTest::keyClick(&fixture.Cal(), static_cast<Qt::Key>(c.key), c.modifiers);
        const CKoreanDate date = fixture.Cal().GetDate();
        EXPECT_TRUE(SameDay(date, c.toYear, c.toMonth, c.toDay)) << c.name << ": " << Text(date);
        const QPoint cell = CellOfDate(date);
        EXPECT_EQ(fixture.Cal().SelectedRow(), cell.y()) << c.name;
        EXPECT_EQ(fixture.Cal().SelectedColumn(), cell.x()) << c.name;

        const bool moved = c.toDay != c.day || c.toMonth != c.month || c.toYear != c.year;
        // One refresh for a move and none for a key without effect. The check is fatal because
        // back() on an empty vector is undefined.
        ASSERT_EQ(fixture.data.refreshes.size(), moved ? 1u : 0u) << c.name;
        if (moved) {
            const FakeCalData::RefreshCall& call = fixture.data.refreshes.back();
            EXPECT_TRUE(SameDay(call.date, c.toYear, c.toMonth, c.toDay)) << c.name;
            EXPECT_FALSE(call.force) << c.name;
            // A key move names no rows, so both stay at -1; Reload() is what passes on rows given
            // by its caller.
            EXPECT_EQ(call.incomeSel, -1);
            EXPECT_EQ(call.spendingSel, -1);
            // The source is told of every new date but reads data only when the month or year
            // differs. From 8 to 1 December the call is made and reloaded stays false.
            EXPECT_EQ(call.reloaded, c.toMonth != c.month || c.toYear != c.year) << c.name;
            EXPECT_EQ(fixture.data.loadedMonth, c.toMonth) << c.name;
        }
    }
}

TEST(CalendarCtrl, EnterAndEscapeSwitchBetweenDaysAndItems)
{
    CalendarFixture fixture;
    fixture.data.Day(2026, 12, 15).expense = Money::FromInteger(5000);
    // Enter looks for items in the selected cell, and the cell learns of them only by painting.
    fixture.Paint();

    QTest::keyClick(&fixture.Cal(), Qt::Key_Return);
    EXPECT_TRUE(fixture.Cal().IsItemMode()) << "the day has an item";
    QTest::keyClick(&fixture.Cal(), Qt::Key_Delete);
    // The Enter that opened item mode is not in the list: the calendar handles it itself and hands
    // on only keys it has no use for.
    EXPECT_EQ(fixture.data.itemKeys, std::vector<int>{Qt::Key_Delete}) << "other keys go to the source";
    QTest::keyClick(&fixture.Cal(), Qt::Key_PageDown);
    EXPECT_TRUE(SameDay(fixture.Cal().GetDate(), 2026, 12, 15)) << "PgDn pages the items, not the months";
    QTest::keyClick(&fixture.Cal(), Qt::Key_Escape);
    EXPECT_FALSE(fixture.Cal().IsItemMode());

    QTest::keyClick(&fixture.Cal(), Qt::Key_Right);
    QTest::keyClick(&fixture.Cal(), Qt::Key_Return);
    EXPECT_FALSE(fixture.Cal().IsItemMode());
    // The only entry: the earlier Enter on the 15th went into item mode, and the arrow keys were
    // handled by the calendar. The 16th has nothing to enter, so here Enter goes to the source as
    // a day key.
    EXPECT_EQ(fixture.data.dayKeys, std::vector<int>{Qt::Key_Return}) << "Enter on a day without items";

    // On a day without items the item mode of the start does not hold the keys back.
    fixture.Cal().SelectToday();
    fixture.Paint();
    ASSERT_TRUE(SameDay(fixture.Cal().GetDate(), 2026, 12, 15));
    QTest::keyClick(&fixture.Cal(), Qt::Key_Right);
    fixture.Paint();
    QTest::keyClick(&fixture.Cal(), Qt::Key_Down);
    // Both keys have to work: 15 plus one is 16, and a week more is 23. If either were kept for
    // the items, the date would come out different.
    EXPECT_TRUE(SameDay(fixture.Cal().GetDate(), 2026, 12, 23)) << Text(fixture.Cal().GetDate());
}

TEST(CalendarCtrl, WheelPagesOneMonthPerNotch)
{
    CalendarFixture fixture(2026, 12, 31);
    // Turning towards the user goes forward, and 31 January keeps the day.
    fixture.Wheel(QPoint(0, -120));
    EXPECT_TRUE(SameDay(fixture.Cal().GetDate(), 2027, 1, 31)) << Text(fixture.Cal().GetDate());
    for (int i = 0; i < 2; ++i)
        fixture.Wheel(QPoint(0, 40));
    EXPECT_TRUE(SameDay(fixture.Cal().GetDate(), 2027, 1, 31)) << "two small steps are not a notch yet";
    // The steps add up: 40 + 40 = 80 is short of 120, and this one completes the notch and pages
    // once, back to December.
    fixture.Wheel(QPoint(0, 40));
    EXPECT_TRUE(SameDay(fixture.Cal().GetDate(), 2026, 12, 31)) << Text(fixture.Cal().GetDate());
    fixture.Wheel(QPoint(-240, 0));
    fixture.Wheel(QPoint(240, 0));
    EXPECT_TRUE(SameDay(fixture.Cal().GetDate(), 2026, 12, 31)) << "sideways scrolling does not page";
    fixture.Wheel(QPoint(0, 120), Qt::ControlModifier);
    EXPECT_TRUE(SameDay(fixture.Cal().GetDate(), 2025, 12, 31)) << "with Ctrl a notch is a year";
    EXPECT_EQ(fixture.data.loadedYear, 2025);

    // The wheel turns months in item mode too.
    fixture.data.Day(2025, 12, 31).expense = Money::FromInteger(100);
    // Painted again so that the new expense counts as an item; without it Enter would not reach
    // item mode.
    fixture.Paint();
    QTest::keyClick(&fixture.Cal(), Qt::Key_Return);
    ASSERT_TRUE(fixture.Cal().IsItemMode());
    // Unlike PgDn, which in item mode stays with the items and leaves the date alone.
    fixture.Wheel(QPoint(0, -120));
    EXPECT_TRUE(SameDay(fixture.Cal().GetDate(), 2026, 1, 31));
}

TEST(CalendarCtrl, ClicksSelectDaysAndTheHeaderButtonsPage)
{
    CalendarFixture fixture(2023, 5, 17);
    fixture.Paint();
    // The grey 30 April in the first row of May.
    fixture.Click(fixture.CellCentre(0, 0));
    EXPECT_TRUE(SameDay(fixture.Cal().GetDate(), 2023, 4, 30)) << Text(fixture.Cal().GetDate());
    EXPECT_EQ(fixture.data.loadedMonth, 4) << "the grid switches to April";
    // April 2023 starts on a Saturday: six March days and 30 of its own make 36 cells, one more
    // than five weeks hold.
    EXPECT_EQ(fixture.Cal().SelectedRow(), 5) << "the last of April's six weeks";
    EXPECT_EQ(fixture.Cal().SelectedColumn(), 0);

    const HeaderButtons& buttons = fixture.Cal().Buttons();
    // Pressed on "다음달", released elsewhere: nothing.
    fixture.Press(buttons.next.center());
    fixture.Move(buttons.next.center() + QPoint(0, 200), Qt::LeftButton);
    fixture.Release(buttons.next.center() + QPoint(0, 200));
    EXPECT_TRUE(SameDay(fixture.Cal().GetDate(), 2023, 4, 30));
    // Released over it, wherever pressed: next month.
    fixture.Press(buttons.prev.center());
    fixture.Release(buttons.next.center());
    EXPECT_TRUE(SameDay(fixture.Cal().GetDate(), 2023, 5, 30)) << Text(fixture.Cal().GetDate());
    fixture.Click(buttons.prev.center());
    fixture.Click(buttons.prev.center());
    EXPECT_TRUE(SameDay(fixture.Cal().GetDate(), 2023, 3, 30)) << Text(fixture.Cal().GetDate());
    fixture.Click(buttons.today.center(), Qt::RightButton);
    EXPECT_TRUE(SameDay(fixture.Cal().GetDate(), 2023, 5, 17)) << "a right click works a button too";

    // Right clicks select the day and go to the source.
    fixture.Paint();
    // The today button has brought May back, so DayCentre gives the right row again.
    fixture.Click(fixture.DayCentre(2023, 5, 9), Qt::RightButton);
    EXPECT_TRUE(SameDay(fixture.Cal().GetDate(), 2023, 5, 9));
    ASSERT_EQ(fixture.data.dayRightClicks.size(), 1u);
    EXPECT_TRUE(SameDay(fixture.data.dayRightClicks.back(), 2023, 5, 9));
}

// However narrow the header, the totals boxes end before its buttons: the font shrinks first and
// lines are elided only where even the smallest font does not fit. With room nothing changes.
TEST(CalendarCtrl, TotalsBoxesShrinkThenElideBeforeTheButtons)
{
    struct Case {
        int width;
        bool shrunk;
        bool elided;
    };
    // Set by the widest case and compared with in the others, so that case has to stay first in
    // the list.
    int fullPixels = 0;
    for (const Case& c : {Case{703, false, false}, Case{430, true, false}, Case{300, true, true}}) {
        CalendarFixture fixture(2026, 12, 15, QSize(c.width, 500));
        const QImage image = fixture.Paint();
        const CalPaintLog& log = fixture.Cal().LastPaint();
        if (!c.shrunk)
            fullPixels = log.totalsPixels;
        EXPECT_EQ(log.totalsPixels < fullPixels, c.shrunk) << c.width;

        const HeaderButtons& buttons = fixture.Cal().Buttons();
        ASSERT_FALSE(log.totalsBoxes.isEmpty());
        for (const QRect& box : log.totalsBoxes)
            EXPECT_LT(box.right(), buttons.prev.left()) << c.width;
        // The white boxes leave no pixel inside a button.
        for (const QRect& button : {buttons.prev, buttons.today, buttons.next}) {
            // Two pixels in from each edge, to keep the button's frame out of the count. Image and
            // widget coordinates are taken as the same, which holds at a device pixel ratio of 1.
            const QRect inside = button.adjusted(2, 2, -2, -2);
            int white = 0;
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                for (int x = inside.left(); x <= inside.right(); ++x)
                    white += image.pixelColor(x, y) == QColor(Qt::white) ? 1 : 0;
            EXPECT_EQ(white, 0) << c.width << " covers a button";
        }

        // Every line drawn is the whole line or its start with an ellipsis; nothing is appended.
        const QStringList whole = {log.totals.labels1, log.totals.values1, log.totals.labels2, log.totals.values2};
        // Must list the columns in the same order as whole, since the loop pairs them by index.
        const QStringList shown = {log.totalsShown.labels1, log.totalsShown.values1, log.totalsShown.labels2,
                                   log.totalsShown.values2};
        bool elided = false;
        for (int i = 0; i < whole.size(); ++i) {
            // An empty column passes only in the narrowest case, and it does not count as elided:
            // at least one line there must still end in an ellipsis.
            if (shown[i].isEmpty() && c.elided)
                continue; // a column left out
            const QStringList lines = shown[i].split(QLatin1Char('\n'));
            const QStringList full = whole[i].split(QLatin1Char('\n'));
            ASSERT_EQ(lines.size(), full.size()) << c.width;
            for (int line = 0; line < lines.size(); ++line) {
                if (lines[line] == full[line])
                    continue;
                elided = true;
                // chopped(1) takes the ellipsis off, and what is left must be the start of the
                // full line: "3,2…" would pass for "3,200,000", but a sum with other digits would
                // not.
                EXPECT_TRUE(lines[line].endsWith(QChar(0x2026)) && full[line].startsWith(lines[line].chopped(1)))
                    << lines[line].toStdString();
            }
        }
        EXPECT_EQ(elided, c.elided) << c.width;
    }
}

TEST(CalendarCtrl, ClickOnAnItemSelectsIt)
{
    CalendarFixture fixture;
    fixture.data.Day(2026, 12, 10).expense = Money::FromInteger(12500);
    fixture.Paint();
    const QPoint cell = CellOfDate(CKoreanDate(2026, 12, 10));
    // A copy, so the later clicks aim at the same spot whatever the repaint does to the cell.
    const QRect items = fixture.Cal().Cell(cell.y(), cell.x()).rcItems;
    ASSERT_FALSE(items.isEmpty());

    fixture.Click(items.topLeft() + QPoint(20, 5));
    EXPECT_TRUE(SameDay(fixture.Cal().GetDate(), 2026, 12, 10));
    EXPECT_TRUE(fixture.Cal().IsItemMode());
    EXPECT_EQ(fixture.Cal().Cell(cell.y(), cell.x()).nSelected, 0);
    fixture.Paint();
    EXPECT_EQ(fixture.Cal().Cell(cell.y(), cell.x()).nSelected, 0) << "the selection outlives a repaint";

    fixture.Click(items.topLeft() + QPoint(20, 5), Qt::RightButton);
    // The right click goes to the source as one on an item, with its index, and not as one on the
    // day.
    ASSERT_EQ(fixture.data.itemRightClicks.size(), 1u);
    EXPECT_EQ(fixture.data.itemIndexes.back(), 0);

    fixture.Click(fixture.DayCentre(2026, 12, 11));
    EXPECT_FALSE(fixture.Cal().IsItemMode()) << "a click on a day leaves item mode";
}

TEST(CalendarCtrl, DoubleClickReloadsOnlyWhenTheSourceChangedData)
{
    CalendarFixture fixture;
    fixture.Paint();
    const QPoint day = fixture.DayCentre(2026, 12, 22);

    fixture.data.refreshes.clear();
    fixture.DoubleClick(day);
    ASSERT_EQ(fixture.data.dayDoubleClicks.size(), 1u);
    EXPECT_TRUE(SameDay(fixture.data.dayDoubleClicks.back(), 2026, 12, 22));
    // The single click inside the double click selects the day and may refresh the source, so
    // calls are allowed here as long as none is forced.
    for (const FakeCalData::RefreshCall& call : fixture.data.refreshes)
        EXPECT_FALSE(call.force) << "a cancelled memo reloads nothing";

    fixture.data.doubleClickChanges = true;
    fixture.data.refreshes.clear();
    fixture.DoubleClick(day);
    ASSERT_FALSE(fixture.data.refreshes.empty());
    // Only the last call is checked: the forced one comes after the source has reported a change,
    // behind any refresh from the click.
    EXPECT_TRUE(fixture.data.refreshes.back().force);
    EXPECT_TRUE(fixture.data.refreshes.back().reloaded);
}

TEST(CalendarCtrl, TypedYearAndMonth)
{
    CalendarFixture fixture(2023, 1, 30);
    // A child widget counts as visible only when its parents are shown too, and the test relies on
    // isVisible() of the edit.
    fixture.parent.show();
    QApplication::processEvents();
    // One edit serves both the year and the month, so this pointer stays good for the whole test.
    CCalNumberEdit* edit = fixture.Cal().NumberEdit();

    fixture.Click(fixture.Cal().YearRect().center());
    ASSERT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->text(), QStringLiteral("2023"));
    EXPECT_EQ(edit->geometry(), fixture.Cal().YearRect());

    // Typing replaces the number shown: the 0 takes the place of 2023. The first Enter only
    // corrects it to 3 and leaves the edit open, and the second one accepts it.
    QTest::keyClicks(edit, QStringLiteral("0"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), QStringLiteral("3")) << "below the lowest year";
    EXPECT_TRUE(edit->isVisible());
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(edit->isVisible());
    EXPECT_TRUE(SameDay(fixture.Cal().GetDate(), 3, 1, 30)) << Text(fixture.Cal().GetDate());

    fixture.Click(fixture.Cal().YearRect().center());
    // The letter, the star and the tab are dropped, and 2, 0, 2, 3 remain. The tab does not move
    // the focus away either, as the 3 after it still arrives.
    QTest::keyClicks(edit, QStringLiteral("2a0*2\t3"));
    EXPECT_EQ(edit->text(), QStringLiteral("2023")) << "only the digits type";
    QTest::keyClick(edit, Qt::Key_5, Qt::KeypadModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("2023")) << "the keypad is swallowed";
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->text(), QStringLiteral("2024"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(SameDay(fixture.Cal().GetDate(), 2024, 1, 30));
    EXPECT_EQ(fixture.data.loadedYear, 2024);

    // 30 February does not exist: the date stays.
    fixture.Click(fixture.Cal().MonthRect().center());
    ASSERT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
    QTest::keyClicks(edit, QStringLiteral("2"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(SameDay(fixture.Cal().GetDate(), 2024, 1, 30));
    // Month 13 turns into 12 first.
    fixture.Click(fixture.Cal().MonthRect().center());
    QTest::keyClicks(edit, QStringLiteral("13"));
    // As with the year, Enter on a number out of range corrects it and keeps the edit open. Down
    // then makes 11 of 12, and the next Enter takes that.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(SameDay(fixture.Cal().GetDate(), 2024, 11, 30));

    // Esc and a resize drop what was typed.
    fixture.Click(fixture.Cal().MonthRect().center());
    QTest::keyClicks(edit, QStringLiteral("5"));
    // Month 5 would go well with day 30, so the unchanged date at the end shows that the number
    // was dropped and not refused.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(edit->isVisible());
    fixture.Click(fixture.Cal().YearRect().center());
    fixture.Cal().resize(800, 600);
    EXPECT_FALSE(edit->isVisible());
    EXPECT_TRUE(SameDay(fixture.Cal().GetDate(), 2024, 11, 30));
}

TEST(CalendarCtrl, ReloadMessageForcesTheSourceWithTheRowsToSelect)
{
    CalendarFixture fixture;
    fixture.data.refreshes.clear();
    // December is already loaded and the date stays the same, so only the force flag can make the
    // source read again. The rows go through as given.
    fixture.Cal().Reload(2, -1);
    ASSERT_EQ(fixture.data.refreshes.size(), 1u);
    const FakeCalData::RefreshCall& call = fixture.data.refreshes.back();
    EXPECT_TRUE(call.force);
    EXPECT_EQ(call.incomeSel, 2);
    EXPECT_EQ(call.spendingSel, -1);
    EXPECT_TRUE(SameDay(call.date, 2026, 12, 15));
}

TEST(CalendarCtrl, SplitterStripDragPostsToTheParent)
{
    CalendarFixture fixture;
    const int right = fixture.Cal().width();
    fixture.Move(QPoint(right - 2, 300), Qt::NoButton);
    EXPECT_EQ(fixture.Cal().cursor().shape(), Qt::SplitHCursor);
    fixture.Move(QPoint(right - 40, 300), Qt::NoButton);
    EXPECT_NE(fixture.Cal().cursor().shape(), Qt::SplitHCursor);

    // The drag begins in the strip at the right edge. The move to right - 1 is still inside and
    // sends nothing, those to right - 40 and right - 80 send one signal each, and the one after
    // the release none: two in all.
    fixture.Press(QPoint(right - 2, 300));
    fixture.Move(QPoint(right - 1, 300), Qt::LeftButton);
    fixture.Move(QPoint(right - 40, 300), Qt::LeftButton);
    fixture.Move(QPoint(right - 80, 300), Qt::LeftButton);
    fixture.Release(QPoint(right - 80, 300));
    fixture.Move(QPoint(right - 90, 300), Qt::NoButton);
    // Delivers the queued signals; before this the counter is still 0.
    QApplication::processEvents();
    EXPECT_EQ(fixture.parent.splitterMessages, 2) << "every move outside the strip while dragging";

    fixture.Move(fixture.Cal().YearRect().center(), Qt::NoButton);
    EXPECT_EQ(fixture.Cal().cursor().shape(), Qt::UpArrowCursor);
}

TEST(CalendarCtrl, LowCellsShowAScrollStrip)
{
    // Only the height differs from the default fixture, where a cell with items needs no strip.
    CalendarFixture fixture(2026, 12, 15, QSize(703, 300));
    fixture.data.Day(2026, 12, 16).expense = Money::FromInteger(1000);
    fixture.Paint();
    const QPoint cell = CellOfDate(CKoreanDate(2026, 12, 16));
    const _tagCalCell& state = fixture.Cal().Cell(cell.y(), cell.x());
    ASSERT_EQ(state.nItems, 1);
    EXPECT_TRUE(state.bScroll);
    EXPECT_EQ(state.rcScroll.width(), 6);
    // The items make room for the strip by moving right, so the two areas start kScrollShift
    // apart.
    EXPECT_EQ(state.rcItems.x(), state.rcScroll.x() + kScrollShift);

    // Clicking the strip puts the day's items under the keyboard.
    fixture.Click(state.rcScroll.center());
    EXPECT_TRUE(fixture.Cal().IsItemMode());
}

TEST(CalendarCtrl, TooltipsOfTheSelectedDay)
{
    // 400 pixels over seven columns leave about 57 for each, too few for the sums.
    CalendarFixture fixture(2026, 12, 15, QSize(400, 600));
    fixture.data.dayTip = QStringLiteral("day ");
    fixture.data.Day(2026, 12, 15).income = Money::FromInteger(1234567);
    fixture.data.Day(2026, 12, 15).expense = Money::FromInteger(89000);
    fixture.Paint();
    const QPoint cell = CellOfDate(CKoreanDate(2026, 12, 15));
    QRect rect;
    ASSERT_TRUE(fixture.Cal().GetCellRect(cell.y(), cell.x(), rect));
    const QRect items = fixture.Cal().Cell(cell.y(), cell.x()).rcItems;

    // Three pixels from the cell's corner is above the item area, so the day's own tip applies.
    // The fake puts the day number behind its "day " text.
    EXPECT_EQ(fixture.Cal().TipAt(rect.topLeft() + QPoint(3, 3)), QStringLiteral("day 15"));
    EXPECT_EQ(fixture.Cal().TipAt(items.topLeft() + QPoint(3, 3)), QString()) << "the items are not under the keyboard";
    EXPECT_EQ(fixture.Cal().TipAt(fixture.DayCentre(2026, 12, 16)), QString()) << "only the selected day";

    // A narrow cell cuts the sums short: the tooltip shows them whole.
    fixture.Click(items.topLeft() + QPoint(3, 3));
    ASSERT_TRUE(fixture.Cal().IsItemMode());
    // The tip lists all three kinds of sum, the transfer too although none was entered. The
    // trailing spaces are part of the text.
    EXPECT_EQ(fixture.Cal().TipAt(items.topLeft() + QPoint(3, 3)), QStringLiteral("수입 1,234,567\n지출 89,000 \n이체 "));
    fixture.Cal().resize(1400, 600);
    // At 1400 pixels a column has 200. The item area is worked out while painting, so it has to be
    // read again after the resize; the old rectangle belongs to the narrow cell.
    fixture.Paint();
    const QRect wide = fixture.Cal().Cell(cell.y(), cell.x()).rcItems;
    EXPECT_EQ(fixture.Cal().TipAt(wide.topLeft() + QPoint(3, 3)), QString()) << "wide enough to read";
}
