/*
 * Runs the schedule windows on a test book: CDlgAutoTrans as due list, recurring list and
 * instalment list, and CDlgAutoManager as the editor of one schedule. A test stores schedules,
 * opens a window, presses its buttons and compares the list, the message boxes and the tables
 * t_auto and t_transfer. Booking a date writes a transfer and moves a_next on; the failure tests
 * check that neither happens without the other. Answers are queued before the click that needs
 * them, because that click returns only after the box or dialog has closed.
 */
#include "book/ui/CDlgAddInput.h"
#include "book/ui/CDlgAutoManager.h"
#include "book/ui/CDlgAutoTrans.h"
#include "controls/CDbListCtrl.h"
#include "controls/CDlgCal.h"
#include "platform/Clock.h"
#include "platform/FileOps.h"
#include "platform/WriteFaults.h"
#include "store/AccountStore.h"
#include "store/AutoStore.h"
#include "store/CADODatabase.h"
#include "store/PackedText.h"
#include "tests/store/FailedReads.h"
#include "tests/store/MasterDataBuilders.h"
#include "tests/store/RefusedWrites.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/gui/WidgetHelpers.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <cerrno>
#include <memory>

using book_fixture::Rows;

namespace {
// The due list asks this before booking when a ticked row has the placeholder amount 1, and also
// when a ticked template is damaged and shows no amount.
const QString kAmountQuestion =
    QStringLiteral("금액이 1인 거래가 있어서 금액수정을 권유합니다.\n\n그래도 계속 입력하고 나중에 수정할 수 있습니다.\n\n입력하겠습니까?");

// Every row of the list, its columns joined by "|".
QStringList ListRows(const CDbListCtrl& list)
{
    QStringList rows;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        QStringList texts;
        for (int column = 0; column < list.GetColumnCount(); ++column)
            texts << list.GetItemText(row, column);
        rows << texts.join(QLatin1Char('|'));
    }
    return rows;
}

QList<bool> Ticks(const CDbListCtrl& list)
{
    QList<bool> ticks;
    for (int row = 0; row < list.GetItemCount(); ++row)
        ticks << list.GetCheck(row);
    return ticks;
}

// Clicks the row's check box as the user does.
void ClickCheck(CDbListCtrl& list, int row)
{
    // Asks the style where it draws the check box, so the click hits the box under any style.
    // Without HasCheckIndicator the option would describe an item that has no box.
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.rect = list.visualRect(list.model()->index(row, 0));
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, box.center());
}

// Replaces the text of an edit as typed, so the window sees the user's change.
void Type(QLineEdit* edit, const QString& text)
{
    // Key events make QLineEdit emit textEdited, which setText does not do.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// The frequent-transaction editor in schedule mode, answered as given.
void WhenTemplateEditor(std::function<void(CDlgAddInput&)> fill)
{
    // Has to be called before the click that opens the editor, since the click blocks until the
    // editor is closed. The OK button is pressed here, so the callback only fills in fields.
    WhenModal<CDlgAddInput>([fill = std::move(fill)](CDlgAddInput& editor) {
        EXPECT_TRUE(editor.m_bSchedule);
        fill(editor);
        ClickButton(editor, "okButton");
    });
}

// A book with a bank account and a credit card, the clock on Thursday 2024-02-29.
class AutoWindows : public BookTest
{
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        // The last day of a leap February: a monthly schedule on day 31 falls due exactly today,
        // and a missed month can be seen beside it.
        Clock::SetFixed(QDateTime(QDate(2024, 2, 29), QTime(9, 0)));
        using namespace master_data;
        // The opening balance lets a test prove by subtraction what was booked, and that a failed
        // booking left the money alone.
        bank = Account(Kind(QStringLiteral("통장"), AccType::BankAccount, 0), QStringLiteral("급여통장"), 1000000);
        card = Account(Kind(QStringLiteral("카드"), AccType::CreditCard, 1), QStringLiteral("생활카드"));
    }

    // An expense template paid from the bank.
    QString Template(const QString& title, const QString& memo, double money) const
    {
        // Only the paying account is named, as an expense needs; the receiving side keeps its
        // default.
        _tagTransfer parts;
        parts.memo = memo;
        parts.money = money;
        parts.from = bank;
        parts.ttype = 7;
        return PackTransText(title, parts);
    }

    // Stores a recurring expense schedule.
    static int Schedule(const QString& packed, const QDate& next, int x, int y, int hori = 0, bool paused = false)
    {
        // For months, x is the count and y the day, so 1 and 25 mean each month on the 25th. For
        // weeks, x is 100 plus the count and y the weekday, so 102 and 5 mean every second Friday.
        return master_data::Schedule(TransType::Expense, packed, next.toString(Qt::ISODate), x, y, hori, paused);
    }

    // The two flags choose the window: true and false give the due list, false and false the
    // recurring list, false and true the instalment list. Showing it and running the pending
    // events leaves the list filled for the caller.
    static std::unique_ptr<CDlgAutoTrans> Open(bool todayInput, bool instalment)
    {
        auto dialog = std::make_unique<CDlgAutoTrans>(todayInput, instalment);
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }

    static CDbListCtrl& List(const CDlgAutoTrans& dialog) { return *dialog.List(); }

    // Sorted by key, which is the order of booking and not of dates, so a test can also see which
    // row was booked first.
    static QString Booked() { return Rows(QStringLiteral("select t_date, t_money, t_memo from t_transfer order by t_key")); }
    // The next due date with the number of payments left. The count is -1 for the schedules stored
    // by the fixture, which have no end, and it goes down for an instalment series.
    static QString Next(int key) { return Rows(QStringLiteral("select a_next, a_count from t_auto where a_key=%1").arg(key)); }

    static QStringList Shown(const CDlgAutoTrans& dialog)
    {
        QStringList names;
        // A button counts as shown only while the dialog itself is visible, so this has to be
        // asked before the dialog closes.
        for (const char* name : {"addButton", "editButton", "deleteButton", "enterButton", "upButton", "downButton"}) {
            if (Child<QPushButton>(dialog, name)->isVisible())
                names << Child<QPushButton>(dialog, name)->text();
        }
        return names;
    }

    int bank = -1;
    int card = -1;
};
}

// Each ticked row is booked on the day it was due and its schedule moves on; an instalment row
// books this payment with its interest. A template amount of 1 starts unticked.
TEST_F(AutoWindows, DueListEntersTheTickedRowsOnTheirDueDates)
{
    MessageBoxRecorder boxes;
    // Day 31 falls on 29 February this month. The schedule keeps the 31, so after booking it moves
    // to 31 March and not to the 29th.
    const int rent = Schedule(Template(QStringLiteral("월세"), QStringLiteral("집세"), 500000), QDate(2024, 2, 29), 1, 31);
    // Six payments of 100,000 at 12% a year, with 1% a month on what is still owed: the first
    // costs 106,000, the second 105,000 because 500,000 is left. The purchase books the first
    // payment itself, so payment 2 is the one due.
    master_data::InstalmentPurchase(QDate(2024, 1, 31), 600000, 6, QStringLiteral("12"), QStringLiteral("노트북"), card);
    const int gift = Schedule(Template(QStringLiteral("용돈"), QString(), 1), QDate(2024, 2, 20), 1, 20);
    // Neither this schedule nor the next one may be listed: this is due only on 5 March, and the
    // other is overdue but paused.
    Schedule(Template(QStringLiteral("보험"), QString(), 30000), QDate(2024, 3, 5), 1, 5);
    Schedule(Template(QStringLiteral("학원"), QString(), 90000), QDate(2024, 2, 1), 1, 1, 0, true);
    // The value 1 in a_mode marks an instalment series; recurring schedules have 0.
    const QString series = Rows(QStringLiteral("select a_key from t_auto where a_mode=1"));

    auto dialog = Open(true, false);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("오늘의 예약 거래를 입력합니다. "));
    EXPECT_EQ(Shown(*dialog), (QStringList{QStringLiteral("거래 수정(1회)"), QStringLiteral("일괄 거래 입력")}));
    // Sorted by due date and not by the order in which the schedules were stored, so the gift of
    // 20 February comes first.
    EXPECT_EQ(ListRows(List(*dialog)), (QStringList{QStringLiteral("지출|용돈|1|2024-02-20|1개월마다 20일"),
                                                    QStringLiteral("지출|월세|500,000|2024-02-29|1개월마다 31일"),
                                                    QStringLiteral("할부|노트북|105,000|2024-02-29|2/6개월 600,000 12%")}));
    EXPECT_EQ(Ticks(List(*dialog)), (QList<bool>{false, true, true}));

    ClickButton(*dialog, "enterButton");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Last().toStdString();
    // The first line was written by the purchase in January; only the two others come from this
    // click.
    EXPECT_EQ(Booked(), QStringLiteral("2024-01-31 00:00:00|106000|노트북(1/6개월 600,000 12%)\n"
                                       "2024-02-29 00:00:00|500000|집세\n"
                                       "2024-02-29 00:00:00|105000|노트북(2/6개월 600,000 12%)"));
    EXPECT_EQ(Next(rent), QStringLiteral("2024-03-31 00:00:00|-1"));
    // Two of the six payments are booked, which leaves 4.
    EXPECT_EQ(Next(series.toInt()), QStringLiteral("2024-03-31 00:00:00|4"));
    // No row of this schedule was ticked, so it does not move and will be offered again.
    EXPECT_EQ(Next(gift), QStringLiteral("2024-02-20 00:00:00|-1"));
    // Only the rent left the bank: 1,000,000 less 500,000. The instalment is charged to the card.
    EXPECT_EQ(Rows(QStringLiteral("select a_money from t_account where a_key=%1").arg(bank)), QStringLiteral("500000"));
}

// Schedules not entered for months come once for each missed date, in date order, each booked
// on its own day; a date left unticked is passed over for good, a date that fails keeps its
// schedule's later dates for the next login, and nothing is offered or booked twice.
TEST_F(AutoWindows, DueListOffersEveryMissedDate)
{
    MessageBoxRecorder boxes;
    const int rent = Schedule(Template(QStringLiteral("월세"), QStringLiteral("집세"), 500000), QDate(2023, 12, 25), 1, 25);
    master_data::InstalmentPurchase(QDate(2024, 1, 10), 300000, 3, QString(), QStringLiteral("의자"), card);
    const int phone = Schedule(Template(QStringLiteral("통신비"), QStringLiteral("휴대폰"), 60000), QDate(2024, 1, 27), 1, 27);
    const int series = Rows(QStringLiteral("select a_key from t_auto where a_mode=1")).toInt();

    auto first = Open(true, false);
    // Each schedule is unrolled to one row for each date up to today, and the rows are merged by
    // date. The rent gives three rows and the phone two, while the chair gives one, because its
    // third payment is due only on 10 March.
    EXPECT_EQ(ListRows(List(*first)), (QStringList{QStringLiteral("지출|월세|500,000|2023-12-25|1개월마다 25일"),
                                                   QStringLiteral("지출|월세|500,000|2024-01-25|1개월마다 25일"),
                                                   QStringLiteral("지출|통신비|60,000|2024-01-27|1개월마다 27일"),
                                                   QStringLiteral("할부|의자|100,000|2024-02-10|2/3개월 300,000"),
                                                   QStringLiteral("지출|월세|500,000|2024-02-25|1개월마다 25일"),
                                                   QStringLiteral("지출|통신비|60,000|2024-02-27|1개월마다 27일")}));
    // Unticks the rent of 25 January. Its later row of 25 February stays ticked, and booking that
    // one carries the schedule past the date left out.
    ClickCheck(List(*first), 1);
    int inserts = 0;
    // Fails the second insert only. The counter stands behind the test of the text, so other
    // statements do not advance it. The rent of December is the first insert and the phone of 27
    // January the second.
    g_db.SetFailureInjection([&](const QString& statement) { return statement.startsWith(QLatin1String("insert into t_transfer")) && ++inserts == 2; });
    ClickButton(*first, "enterButton");
    g_db.SetFailureInjection({});
    // The failed phone row and the later row of the same schedule, which is not tried: booking
    // February first would move the schedule past January.
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("2 건의 거래가 자동입력되지 않았습니다.")});
    // After the purchase of January come the rows in list order. The rent of 25 January and both
    // phone rows are missing.
    EXPECT_EQ(Booked(), QStringLiteral("2024-01-10 00:00:00|100000|의자(1/3개월 300,000)\n"
                                       "2023-12-25 00:00:00|500000|집세\n"
                                       "2024-02-10 00:00:00|100000|의자(2/3개월 300,000)\n"
                                       "2024-02-25 00:00:00|500000|집세"));
    EXPECT_EQ(Next(rent), QStringLiteral("2024-03-25 00:00:00|-1"));
    // Two of three payments are booked, so one is left.
    EXPECT_EQ(Next(series), QStringLiteral("2024-03-10 00:00:00|1"));
    EXPECT_EQ(Next(phone), QStringLiteral("2024-01-27 00:00:00|-1")) << "still due on the date that failed";

    // The next login offers what is left, once.
    auto second = Open(true, false);
    EXPECT_EQ(ListRows(List(*second)), (QStringList{QStringLiteral("지출|통신비|60,000|2024-01-27|1개월마다 27일"),
                                                    QStringLiteral("지출|통신비|60,000|2024-02-27|1개월마다 27일")}));
    ClickButton(*second, "enterButton");
    EXPECT_EQ(Rows(QStringLiteral("select t_date from t_transfer where t_memo='휴대폰' order by t_key")),
              QStringLiteral("2024-01-27 00:00:00\n2024-02-27 00:00:00"));
    EXPECT_EQ(Next(phone), QStringLiteral("2024-03-27 00:00:00|-1"));
    // A third list is empty, which shows that the second one finished all that was due.
    EXPECT_EQ(List(*Open(true, false)).GetItemCount(), 0);
    EXPECT_EQ(boxes.Texts().size(), 1);
}

// The last payment of a series ends it.
TEST_F(AutoWindows, DueListEntersTheLastInstalmentAndTheSeriesEnds)
{
    MessageBoxRecorder boxes;
    // Two payments of 100,000: before the last one 100,000 is still owed, and 1% of it makes
    // 101,000.
    master_data::InstalmentPurchase(QDate(2024, 1, 29), 200000, 2, QStringLiteral("12"), QStringLiteral("가방"), card);
    auto dialog = Open(true, false);
    EXPECT_EQ(ListRows(List(*dialog)), QStringList{QStringLiteral("할부|가방|101,000|2024-02-29|2/2개월 200,000 12%")});
    ClickButton(*dialog, "enterButton");
    // The schedule's row itself is deleted after its last payment, so no later list can offer it.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_auto")), QStringLiteral("0"));
    EXPECT_EQ(Rows(QStringLiteral("select t_money, t_memo from t_transfer where t_date=#2/29/2024#")),
              QStringLiteral("101000|가방(2/2개월 200,000 12%)"));
    auto instalments = Open(false, true);
    EXPECT_EQ(List(*instalments).GetItemCount(), 0);
}

TEST_F(AutoWindows, DueListAsksAboutPlaceholderAmountsAndEntersNothingUnticked)
{
    MessageBoxRecorder boxes;
    const int rent = Schedule(Template(QStringLiteral("월세"), QStringLiteral("집세"), 500000), QDate(2024, 2, 29), 1, 31);
    const int gift = Schedule(Template(QStringLiteral("용돈"), QString(), 1), QDate(2024, 2, 20), 1, 20);
    auto dialog = Open(true, false);
    // The gift is due first and takes row 0, already unticked for its amount of 1. This click
    // unticks the rent, so nothing is left to enter.
    ClickCheck(List(*dialog), 1);
    EXPECT_EQ(Ticks(List(*dialog)), (QList<bool>{false, false}));

    ClickButton(*dialog, "enterButton");
    EXPECT_TRUE(dialog->isVisible()) << "nothing ticked: the list stays open";
    EXPECT_TRUE(boxes.Texts().isEmpty());
    EXPECT_EQ(Booked(), QString());
    EXPECT_EQ(Next(rent), QStringLiteral("2024-02-29 00:00:00|-1"));

    ClickCheck(List(*dialog), 0);
    EXPECT_EQ(Ticks(List(*dialog)), (QList<bool>{true, false}));
    // No to the question must leave the ticks and the book as they are, because the same dialog is
    // pressed again below.
    boxes.QueueAnswer(Mb::IdNo);
    ClickButton(*dialog, "enterButton");
    EXPECT_EQ(boxes.Texts(), QStringList{kAmountQuestion});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Booked(), QString());

    boxes.QueueAnswer(Mb::IdYes);
    ClickButton(*dialog, "enterButton");
    EXPECT_FALSE(dialog->isVisible());
    // The line ends with the separator because the template has no memo. The amount of 1 is booked
    // as it stands once the user agrees.
    EXPECT_EQ(Booked(), QStringLiteral("2024-02-20 00:00:00|1|"));
    EXPECT_EQ(Next(gift), QStringLiteral("2024-03-20 00:00:00|-1"));
    // The rent stayed unticked, so it is still due today.
    EXPECT_EQ(Next(rent), QStringLiteral("2024-02-29 00:00:00|-1"));
}

// "거래 수정(1회)" changes what this entry books, never the stored schedule.
TEST_F(AutoWindows, OneTimeEditChangesTheEntryNotTheSchedule)
{
    MessageBoxRecorder boxes;
    const QString stored = Template(QStringLiteral("월세"), QStringLiteral("집세"), 500000);
    const int rent = Schedule(stored, QDate(2024, 2, 29), 1, 31);
    auto dialog = Open(true, false);
    // Removes any selection the list may have opened with, so the edit button has no row to work
    // on.
    List(*dialog).SelectItem(-1, false);
    ClickButton(*dialog, "editButton");
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("먼저 선택하세요..")});

    // Unticked first, so that the tick checked after the edit can only come from the edit.
    ClickCheck(List(*dialog), 0);
    List(*dialog).SelectItem(0, true);
    WhenTemplateEditor([](CDlgAddInput& editor) {
        EXPECT_EQ(Child<QLineEdit>(editor, "titleEdit")->text(), QStringLiteral("월세"));
        EXPECT_EQ(Child<QLineEdit>(editor, "amountEdit")->text(), QStringLiteral("500,000"));
        Child<QLineEdit>(editor, "amountEdit")->setText(QStringLiteral("550,000"));
        // The apostrophe also ends a text in SQL; it has to arrive in t_memo as typed.
        Child<QLineEdit>(editor, "memoEdit")->setText(QStringLiteral("it's 2월분"));
    });
    ClickButton(*dialog, "editButton");
    EXPECT_EQ(List(*dialog).GetItemText(0, 2), QStringLiteral("550,000"));
    EXPECT_TRUE(List(*dialog).GetCheck(0)) << "an edited row is ticked again";
    _tagAuto schedule;
    // Read again from the book before the entry and once more after it: the new amount and memo
    // may live only in the list's row.
    ASSERT_TRUE(GetAuto(rent, schedule));
    EXPECT_EQ(schedule.datas, stored);

    ClickButton(*dialog, "enterButton");
    EXPECT_EQ(Booked(), QStringLiteral("2024-02-29 00:00:00|550000|it's 2월분"));
    // The one-time edit does not disturb the period: day 31 leads from 29 February to 31 March.
    EXPECT_EQ(Next(rent), QStringLiteral("2024-03-31 00:00:00|-1"));
    ASSERT_TRUE(GetAuto(rent, schedule));
    EXPECT_EQ(schedule.datas, stored);
    EXPECT_EQ(boxes.Texts().size(), 1);
}

// A booking that fails leaves its schedule due and is counted; a second list opened on the same
// rows books only what is still due there, so no row is booked twice.
TEST_F(AutoWindows, FailedRowsStayDueAndAStaleListBooksNothingTwice)
{
    MessageBoxRecorder boxes;
    const int rent = Schedule(Template(QStringLiteral("월세"), QStringLiteral("집세"), 500000), QDate(2024, 2, 25), 1, 25);
    const int phone = Schedule(Template(QStringLiteral("통신비"), QStringLiteral("휴대폰"), 60000), QDate(2024, 2, 27), 1, 27);
    const int net = Schedule(Template(QStringLiteral("인터넷"), QStringLiteral("인터넷"), 30000), QDate(2024, 2, 28), 1, 28);
    auto first = Open(true, false);
    // Both lists are filled before anything is booked, so the second goes stale with the first
    // click.
    auto second = Open(true, false);

    int inserts = 0;
    // Rent, phone and internet are tried in date order, so the second insert is the phone's. The
    // internet row after it is still booked, since it belongs to another schedule.
    g_db.SetFailureInjection([&](const QString& statement) { return statement.startsWith(QLatin1String("insert into t_transfer")) && ++inserts == 2; });
    ClickButton(*first, "enterButton");
    g_db.SetFailureInjection({});
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("1 건의 거래가 자동입력되지 않았습니다.")});
    EXPECT_EQ(Booked(), QStringLiteral("2024-02-25 00:00:00|500000|집세\n2024-02-28 00:00:00|30000|인터넷"));
    EXPECT_EQ(Next(phone), QStringLiteral("2024-02-27 00:00:00|-1")) << "still due";

    boxes.Clear();
    ClickButton(*second, "enterButton");
    // The rent and internet rows were booked through the first list, and their schedules have
    // moved on. The stale list counts them as not entered and books the phone alone.
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("2 건의 거래가 자동입력되지 않았습니다.")});
    EXPECT_EQ(Booked(), QStringLiteral("2024-02-25 00:00:00|500000|집세\n2024-02-28 00:00:00|30000|인터넷\n2024-02-27 00:00:00|60000|휴대폰"));
    EXPECT_EQ(Next(rent), QStringLiteral("2024-03-25 00:00:00|-1"));
    EXPECT_EQ(Next(phone), QStringLiteral("2024-03-27 00:00:00|-1"));
    EXPECT_EQ(Next(net), QStringLiteral("2024-03-28 00:00:00|-1"));
    // 1,000,000 less 500,000, 30,000 and 60,000: each of the three was paid once.
    EXPECT_EQ(Rows(QStringLiteral("select a_money from t_account where a_key=%1").arg(bank)), QStringLiteral("410000"));
}

// The schedule's own read failing once while its dates are booked is a failure, not a schedule
// that is gone: none of its dates is booked past the one that failed, all stay due, and the next
// list books each of them once.
TEST_F(AutoWindows, AFailedReadOfTheScheduleSkipsNoDueDate)
{
    MessageBoxRecorder boxes;
    // Moved to 26 March so that one schedule has three dates due: the 25th of January, February
    // and March.
    Clock::SetFixed(QDateTime(QDate(2024, 3, 26), QTime(9, 0)));
    const int rent = Schedule(Template(QStringLiteral("월세"), QStringLiteral("집세"), 500000), QDate(2024, 1, 25), 1, 25);
    auto first = Open(true, false);
    ASSERT_EQ(ListRows(List(*first)), (QStringList{QStringLiteral("지출|월세|500,000|2024-01-25|1개월마다 25일"),
                                                   QStringLiteral("지출|월세|500,000|2024-02-25|1개월마다 25일"),
                                                   QStringLiteral("지출|월세|500,000|2024-03-25|1개월마다 25일")}));
    EXPECT_EQ(Ticks(List(*first)), (QList<bool>{true, true, true}));

    int reads = 0;
    // Reading one schedule by key and filling the list begin with the same columns; "where a_key="
    // picks out the first kind. Only its first read fails, so a second try would succeed and show
    // up in the counter.
    g_db.SetFailureInjection([&](const QString& statement) {
        return statement.startsWith(QLatin1String("select a_key, a_datas, a_next")) && statement.contains(QLatin1String("where a_key=")) && ++reads == 1;
    });
    ClickButton(*first, "enterButton");
    g_db.SetFailureInjection({});
    EXPECT_EQ(reads, 1) << "only the first row's read reached the book";
    // The one failed read stops all three dates. If February were booked after January had failed,
    // the schedule would move past January and that payment would be lost.
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("3 건의 거래가 자동입력되지 않았습니다.")});
    EXPECT_EQ(Booked(), QString());
    EXPECT_EQ(Next(rent), QStringLiteral("2024-01-25 00:00:00|-1")) << "still due on the date it could not book";
    EXPECT_EQ(Rows(QStringLiteral("select a_money from t_account where a_key=%1").arg(bank)), QStringLiteral("1000000"));

    // The next login offers all three again and books each once.
    auto second = Open(true, false);
    // Nothing was booked or moved, so the new list is the same as the first one, and the reads now
    // succeed.
    EXPECT_EQ(List(*second).GetItemCount(), 3);
    ClickButton(*second, "enterButton");
    EXPECT_EQ(Booked(), QStringLiteral("2024-01-25 00:00:00|500000|집세\n2024-02-25 00:00:00|500000|집세\n2024-03-25 00:00:00|500000|집세"));
    EXPECT_EQ(Next(rent), QStringLiteral("2024-04-25 00:00:00|-1"));
    EXPECT_EQ(List(*Open(true, false)).GetItemCount(), 0);
    EXPECT_EQ(boxes.Texts().size(), 1);
}

// A due booking the book refuses says why, once however many rows it stopped, and books nothing.
TEST_F(AutoWindows, DueBookingOnAFullDiskNamesTheCause)
{
    MessageBoxRecorder boxes;
    const int rent = Schedule(Template(QStringLiteral("월세"), QStringLiteral("집세"), 500000), QDate(2024, 2, 25), 1, 25);
    const int phone = Schedule(Template(QStringLiteral("통신비"), QStringLiteral("휴대폰"), 60000), QDate(2024, 2, 27), 1, 27);
    auto dialog = Open(true, false);
    ASSERT_EQ(List(*dialog).GetItemCount(), 2);
    {
        // The handler answers each file operation with an error number: ENOSPC for writes, 0 to
        // let the others pass. It is set only for the click, and the one before it is put back
        // before the book is examined.
        const auto previous = WriteFaults::SetHandler(
            [](WriteFaults::Op op, const QString&, qint64) { return op == WriteFaults::Op::Write ? ENOSPC : 0; });
        ClickButton(*dialog, "enterButton");
        WriteFaults::SetHandler(previous);
    }
    // Both rows are counted, but the cause is added only once at the end.
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("2 건의 거래가 자동입력되지 않았습니다.\n\n") + DiskFullText(g_db.GetFilePath())});
    EXPECT_EQ(Booked(), QString());
    // The schedules still stand on their old dates, so both payments will be offered again when
    // there is space.
    EXPECT_EQ(Next(rent), QStringLiteral("2024-02-25 00:00:00|-1"));
    EXPECT_EQ(Next(phone), QStringLiteral("2024-02-27 00:00:00|-1"));
    EXPECT_EQ(Rows(QStringLiteral("select a_money from t_account where a_key=%1").arg(bank)), QStringLiteral("1000000"));
}

// A template whose lines shifted (a memo once typed with a line break) is never booked: the list
// shows it without an amount and entering it says why.
TEST_F(AutoWindows, DamagedTemplateIsNotEnteredAndSaysWhy)
{
    MessageBoxRecorder boxes;
    // A template is packed one field to a line. The break in the memo makes eight lines out of
    // seven and pushes the rest down by one: where the amount belongs stands -1, and 150000 has
    // slid into the place of the receiving account.
    const QString shifted = QStringLiteral("관리비\n아파트\n관리\n-1\n150000.000000\n-1\n%1\n7").arg(bank);
    const int damaged = Schedule(shifted, QDate(2024, 2, 25), 1, 25);
    Schedule(Template(QStringLiteral("월세"), QStringLiteral("집세"), 500000), QDate(2024, 2, 26), 1, 26);
    auto dialog = Open(true, false);
    ASSERT_EQ(List(*dialog).GetItemCount(), 2);
    EXPECT_EQ(List(*dialog).GetItemText(0, 2), QString());
    // The row without a readable amount raises the same question as a placeholder; yes is needed
    // to get as far as the booking that refuses it.
    boxes.QueueAnswer(Mb::IdYes);
    ClickButton(*dialog, "enterButton");
    EXPECT_EQ(boxes.Texts(), (QStringList{kAmountQuestion, QStringLiteral("1 건의 거래가 자동입력되지 않았습니다.\n\n")
                                                              + DamagedScheduleMessage(QStringLiteral("관리비"))}));
    // The damaged row does not hold up the other schedule, which is booked on its own date.
    EXPECT_EQ(Booked(), QStringLiteral("2024-02-26 00:00:00|500000|집세"));
    EXPECT_EQ(Next(damaged), QStringLiteral("2024-02-25 00:00:00|-1")) << "still due";
}

// "오늘 날짜로 입력" books today, whatever the due date, and moves the schedule one period on from
// its own date; a placeholder amount is asked for first, for this entry only.
TEST_F(AutoWindows, RecurringListEntersOneScheduleToday)
{
    MessageBoxRecorder boxes;
    // Due only in June, well after today. Entering it now books 29 February, yet the schedule
    // counts on from its own date to 10 July.
    const int rent = Schedule(Template(QStringLiteral("월세"), QStringLiteral("집세"), 500000), QDate(2024, 6, 10), 1, 10);
    const QString allowance = Template(QStringLiteral("용돈"), QString(), 1);
    const int gift = Schedule(allowance, QDate(2024, 3, 5), 1, 5);
    auto dialog = Open(false, false);
    // Connected before the first click, so the count covers the failed and the declined attempts
    // too.
    QSignalSpy entered(dialog.get(), &CDlgAutoTrans::transactionEntered);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("예약 거래 관리"));
    EXPECT_EQ(Shown(*dialog), (QStringList{QStringLiteral("추 가"), QStringLiteral("수 정"), QStringLiteral("삭 제"), QStringLiteral("오늘 날짜로 입력"),
                                           QStringLiteral("↑"), QStringLiteral("↓")}));
    // This list keeps the stored order and does not sort by date: June stands above March.
    EXPECT_EQ(ListRows(List(*dialog)), (QStringList{QStringLiteral("지출|월세|500,000|2024-06-10|1개월마다 10일"),
                                                    QStringLiteral("지출|용돈|1|2024-03-05|1개월마다 5일")}));

    ClickButton(*dialog, "enterButton");
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("먼저 선택하여야 합니다.")});

    boxes.Clear();
    List(*dialog).SelectItem(0, true);
    boxes.QueueAnswer(Mb::IdNo);
    ClickButton(*dialog, "enterButton");
    // No row was booked yet; the box names the title and the amount so the user can check them
    // before answering.
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("월세 500,000  거래를\n\n오늘 날짜로 입력하겠습니까?")});
    EXPECT_EQ(Booked(), QString());

    boxes.QueueAnswer(Mb::IdYes);
    ClickButton(*dialog, "enterButton");
    EXPECT_EQ(Booked(), QStringLiteral("2024-02-29 00:00:00|500000|집세"));
    EXPECT_EQ(Next(rent), QStringLiteral("2024-07-10 00:00:00|-1"));
    // The list is filled again after the entry and shows the new date, with the same row still
    // selected for another press.
    EXPECT_EQ(List(*dialog).GetItemText(0, 3), QStringLiteral("2024-07-10"));
    EXPECT_EQ(List(*dialog).GetSelectedItem(), 0);
    // One signal for three presses: without a selection and after the answer no, nothing was
    // entered.
    EXPECT_EQ(entered.count(), 1) << "the main window refreshes its panel";

    // Cancelled amount: nothing asked, nothing booked.
    List(*dialog).SelectItem(1, true);
    // The amount of 1 opens the editor before the question. Cancelling it ends the entry, so the
    // message count stays at the two questions about the rent and the gift.
    WhenModal<CDlgAddInput>([](CDlgAddInput& editor) { editor.reject(); });
    ClickButton(*dialog, "enterButton");
    EXPECT_EQ(boxes.Texts().size(), 2);

    // The amount typed here goes into the question and the booking, while the stored template must
    // still hold the 1.
    WhenTemplateEditor([](CDlgAddInput& editor) { Child<QLineEdit>(editor, "amountEdit")->setText(QStringLiteral("30,000")); });
    boxes.QueueAnswer(Mb::IdYes);
    ClickButton(*dialog, "enterButton");
    EXPECT_EQ(boxes.Last(), QStringLiteral("용돈 30,000  거래를\n\n오늘 날짜로 입력하겠습니까?"));
    EXPECT_EQ(Booked(), QStringLiteral("2024-02-29 00:00:00|500000|집세\n2024-02-29 00:00:00|30000|"));
    // One month on from its own date of 5 March, not from today.
    EXPECT_EQ(Next(gift), QStringLiteral("2024-04-05 00:00:00|-1"));
    _tagAuto schedule;
    ASSERT_TRUE(GetAuto(gift, schedule));
    EXPECT_EQ(schedule.datas, allowance) << "the template keeps its placeholder";

    // A failed booking says so and moves nothing.
    List(*dialog).SelectItem(0, true);
    // Back on the rent, each insert of a transfer now fails. The schedule must stay on 10 July,
    // since moving it without a booking would lose a payment.
    g_db.SetFailureInjection([](const QString& statement) { return statement.startsWith(QLatin1String("insert into t_transfer")); });
    boxes.QueueAnswer(Mb::IdYes);
    ClickButton(*dialog, "enterButton");
    g_db.SetFailureInjection({});
    EXPECT_EQ(boxes.Last(), QStringLiteral("입력에 실패하였습니다. "));
    EXPECT_EQ(Next(rent), QStringLiteral("2024-07-10 00:00:00|-1"));
}

TEST_F(AutoWindows, RecurringListAddsChangesReordersAndDeletes)
{
    MessageBoxRecorder boxes;
    auto dialog = Open(false, false);
    // The book has no schedules yet, so neither button has a row to act on and each gives the same
    // message.
    ClickButton(*dialog, "editButton");
    ClickButton(*dialog, "deleteButton");
    EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("먼저 선택하세요.."), QStringLiteral("먼저 선택하세요..")}));
    boxes.Clear();

    // A new expense every month on the 25th.
    WhenModal<CDlgAutoManager>([](CDlgAutoManager& editor) {
        // The type is set before the template is filled in, so that the template names a paying
        // account, as an expense needs.
        Child<QComboBox>(editor, "typeCombo")->setCurrentIndex(TransType::Expense);
        WhenTemplateEditor([](CDlgAddInput& input) {
            Child<QLineEdit>(input, "titleEdit")->setText(QStringLiteral("관리비"));
            Child<QLineEdit>(input, "amountEdit")->setText(QStringLiteral("150,000"));
        });
        ClickButton(editor, "templateButton");
        // Typed like a user, which makes the editor compute the next date: one month after
        // February, on the 25th.
        Type(Child<QLineEdit>(editor, "dayEdit"), QStringLiteral("25"));
        ClickButton(editor, "saveButton");
    });
    ClickButton(*dialog, "addButton");
    EXPECT_EQ(ListRows(List(*dialog)), QStringList{QStringLiteral("지출|관리비|150,000|2024-03-25|1개월마다 25일")});

    // Changed to every week on Sunday.
    List(*dialog).SelectItem(0, true);
    WhenModal<CDlgAutoManager>([](CDlgAutoManager& editor) {
        EXPECT_EQ(Child<QLineEdit>(editor, "nextDateEdit")->text(), QStringLiteral("2024-03-25"));
        Child<QRadioButton>(editor, "weeklyRadio")->click();
        // The Sunday after Thursday 29 February is 3 March, and one week on from it is the 10th.
        EXPECT_EQ(Child<QLineEdit>(editor, "nextDateEdit")->text(), QStringLiteral("2024-03-10"));
        ClickButton(editor, "saveButton");
    });
    ClickButton(*dialog, "editButton");
    EXPECT_EQ(ListRows(List(*dialog)), QStringList{QStringLiteral("지출|관리비|150,000|2024-03-10|1주마다 일요일")});
    EXPECT_EQ(List(*dialog).GetSelectedItem(), 0);

    // Reordered: kept for the next time the list opens.
    Schedule(Template(QStringLiteral("월세"), QString(), 500000), QDate(2024, 3, 1), 1, 1);
    Schedule(Template(QStringLiteral("보험"), QString(), 30000), QDate(2024, 3, 2), 1, 2);
    dialog = Open(false, false);
    const auto titles = [](const CDlgAutoTrans& shown) {
        QStringList list;
        for (int row = 0; row < List(shown).GetItemCount(); ++row)
            list << List(shown).GetItemText(row, 1);
        return list.join(QLatin1Char(','));
    };
    EXPECT_EQ(titles(*dialog), QStringLiteral("관리비,월세,보험"));
    List(*dialog).SelectItem(2, true);
    // The first two presses carry the row from 2 to 1 and to 0. The third finds it at the top and
    // must change nothing.
    ClickButton(*dialog, "upButton");
    ClickButton(*dialog, "upButton");
    ClickButton(*dialog, "upButton");
    EXPECT_EQ(titles(*dialog), QStringLiteral("보험,관리비,월세"));
    // Read by a new dialog, which proves that the order went into the book and not only into the
    // open list.
    EXPECT_EQ(titles(*Open(false, false)), QStringLiteral("보험,관리비,월세"));

    // Deleted after the question; the row above is selected.
    List(*dialog).SelectItem(2, true);
    // The first answer is no and keeps all three rows; the second press asks again and deletes.
    boxes.QueueAnswer(Mb::IdNo);
    ClickButton(*dialog, "deleteButton");
    EXPECT_EQ(List(*dialog).GetItemCount(), 3);
    boxes.QueueAnswer(Mb::IdYes);
    ClickButton(*dialog, "deleteButton");
    EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("정말로 삭제하겠습니까?"), QStringLiteral("정말로 삭제하겠습니까?")}));
    EXPECT_EQ(titles(*dialog), QStringLiteral("보험,관리비"));
    // The last row was deleted, so the selection moves up to the row that is now the last.
    EXPECT_EQ(List(*dialog).GetSelectedItem(), 1);
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_auto")), QStringLiteral("2"));
}

TEST_F(AutoWindows, InstalmentListShowsAndDeletesRunningSeries)
{
    MessageBoxRecorder boxes;
    master_data::InstalmentPurchase(QDate(2024, 1, 31), 600000, 6, QStringLiteral("12"), QStringLiteral("노트북"), card);
    // A recurring schedule beside the series: this window must not list it, and the delete must
    // not touch it.
    Schedule(Template(QStringLiteral("월세"), QString(), 500000), QDate(2024, 3, 1), 1, 1);
    auto dialog = Open(false, true);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("할부 거래 내역"));
    // A series can be deleted and moved but not added, edited or entered here.
    EXPECT_EQ(Shown(*dialog), (QStringList{QStringLiteral("삭 제"), QStringLiteral("↑"), QStringLiteral("↓")}));
    EXPECT_EQ(ListRows(List(*dialog)), QStringList{QStringLiteral("할부|노트북|105,000|2024-02-29|2/6개월 600,000 12%")});

    List(*dialog).SelectItem(0, true);
    boxes.QueueAnswer(Mb::IdYes);
    ClickButton(*dialog, "deleteButton");
    EXPECT_EQ(List(*dialog).GetItemCount(), 0);
    // The one schedule left has mode 0, so it is the rent and the series is gone.
    EXPECT_EQ(Rows(QStringLiteral("select a_mode from t_auto")), QStringLiteral("0"));
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_transfer")), QStringLiteral("1")) << "the purchase stays";
}

// A delete the book refuses says why (the book file's trouble when that is the cause), and the
// list keeps the row, selected, as the book still holds it.
TEST_F(AutoWindows, RefusedDeleteSaysWhyAndKeepsTheRow)
{
    master_data::InstalmentPurchase(QDate(2024, 1, 31), 600000, 6, QStringLiteral("12"), QStringLiteral("노트북"), card);
    Schedule(Template(QStringLiteral("월세"), QString(), 500000), QDate(2024, 3, 1), 1, 1);
    Schedule(Template(QStringLiteral("보험"), QString(), 30000), QDate(2024, 3, 2), 1, 2);
    // A picture of both tables, compared as text, so a delete that was only half undone would
    // show.
    const auto book = [] { return Rows(QStringLiteral("select * from t_auto")) + Rows(QStringLiteral("select * from t_transfer")); };
    const QString before = book();
    struct Case {
        const char* name;
        bool instalment;
        bool diskFull;  // else the statement is refused
        int row;
        QString text;
    };
    const QString full = DiskFullText(g_db.GetFilePath());
    // Each list is tried with both causes. A full disk is told with the book file's own message,
    // while a refused statement gets the text for its kind of schedule.
    const Case cases[] = {
        {"recurring, full disk", false, true, 1, full},
        {"recurring, refused", false, false, 0, QStringLiteral("예약 거래를 삭제하지 못했습니다.")},
        {"instalment, full disk", true, true, 0, full},
        {"instalment, refused", true, false, 0, QStringLiteral("할부 거래를 삭제하지 못했습니다.")},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, since all cases share the checks below.
        SCOPED_TRACE(c.name);
        MessageBoxRecorder boxes;
        auto dialog = Open(false, c.instalment);
        const QStringList shown = ListRows(List(*dialog));
        List(*dialog).SelectItem(c.row, true);
        boxes.QueueAnswer(Mb::IdYes);
        if (c.diskFull) {
            // Here the SQL runs normally and the write to the file fails; the other branch refuses
            // the statement itself. The two faults reach the dialog by different ways and both
            // must keep the row.
            const auto previous = WriteFaults::SetHandler(
                [](WriteFaults::Op op, const QString&, qint64) { return op == WriteFaults::Op::Write ? ENOSPC : 0; });
            ClickButton(*dialog, "deleteButton");
            WriteFaults::SetHandler(previous);
        } else {
            g_db.SetFailureInjection([](const QString& statement) { return statement.startsWith(QLatin1String("delete from t_auto")); });
            ClickButton(*dialog, "deleteButton");
            g_db.SetFailureInjection({});
        }
        EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("정말로 삭제하겠습니까?"), c.text}));
        EXPECT_EQ(book(), before);
        // Compared with the list before the click: a row removed on the screen but kept in the
        // book would hide a schedule that is still running.
        EXPECT_EQ(ListRows(List(*dialog)), shown);
        EXPECT_EQ(List(*dialog).GetSelectedItem(), c.row);
        // m_arrDatas holds the templates beside the rows, so it must stay as long as the list or a
        // row would be given another one's template.
        EXPECT_EQ(dialog->m_arrDatas.size(), shown.size());
    }
}

// A move the book refuses says why; the list shows the order the book holds, the schedule that
// was moved still selected, in the recurring and the instalment list alike.
class RefusedScheduleMove : public AutoWindows, public ::testing::WithParamInterface<Refusal>
{
};

TEST_P(RefusedScheduleMove, SaysWhyAndListsTheStoredOrder)
{
    using master_data::InstalmentPurchase;
    InstalmentPurchase(QDate(2024, 1, 31), 600000, 6, QStringLiteral("12"), QStringLiteral("노트북"), card);
    InstalmentPurchase(QDate(2024, 1, 20), 300000, 3, QString(), QStringLiteral("냉장고"), card);
    Schedule(Template(QStringLiteral("월세"), QString(), 500000), QDate(2024, 3, 1), 1, 1);
    Schedule(Template(QStringLiteral("보험"), QString(), 30000), QDate(2024, 3, 2), 1, 2);
    Schedule(Template(QStringLiteral("관리비"), QString(), 150000), QDate(2024, 3, 25), 1, 25);
    // The order number of each key: a move that changed only one of the two neighbours would show
    // here.
    const QString stored = QStringLiteral("select a_key, a_order from t_auto order by a_key");
    const QString book = Rows(stored);
    struct Case {
        const char* name;
        bool instalment;
        int row;
        const char* button;
    };
    // Each row has a neighbour in the direction of its button: the last of three goes up, the
    // first goes down. So each press really tries to write a new order.
    const Case cases[] = {
        {"recurring, up", false, 2, "upButton"},
        {"recurring, down", false, 0, "downButton"},
        {"instalment, down", true, 0, "downButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxRecorder boxes;
        auto dialog = Open(false, c.instalment);
        const QStringList shown = ListRows(List(*dialog));
        const QStringList texts = dialog->m_arrDatas;
        List(*dialog).SelectItem(c.row, true);
        {
            // Lives only for the click, so the reads and checks after it meet a working book.
            RefusedWrites refused(GetParam());
            ClickButton(*dialog, c.button);
        }
        EXPECT_EQ(boxes.Texts(), QStringList{RefusalText(GetParam())});
        EXPECT_EQ(Rows(stored), book);
        EXPECT_EQ(ListRows(List(*dialog)), shown);
        EXPECT_EQ(dialog->m_arrDatas, texts) << "each row keeps its own template";
        // The selection must not follow the move that failed; otherwise the next press would act
        // on the neighbour.
        EXPECT_EQ(List(*dialog).GetSelectedItem(), c.row);
    }
}

// Runs the test once for each kind of refusal, so the message must fit the cause each time.
INSTANTIATE_TEST_SUITE_P(Faults, RefusedScheduleMove, kAllRefusals, RefusalCaseName);

// A read of the schedules that fails is told with the book's trouble and never stands for the
// schedules: the editor does not open on defaults a save would write over the stored schedule, a
// one-time edit edits nothing, and a list whose refill fails keeps what it showed.
TEST_F(AutoWindows, FailedReadsOfTheSchedulesAreToldAndChangeNothing)
{
    const int rent = Schedule(Template(QStringLiteral("월세"), QStringLiteral("집세"), 500000), QDate(2024, 2, 25), 1, 25);
    Schedule(Template(QStringLiteral("보험"), QString(), 30000), QDate(2024, 2, 27), 2, 27);
    const auto book = [] { return Rows(QStringLiteral("select * from t_auto")) + Rows(QStringLiteral("select * from t_transfer")); };
    // The beginnings of the two reads: one schedule by its key, and the whole list. They must
    // equal the program's own statements to the letter; if they differ, nothing fails and the
    // check of Tries() reports it.
    const QString one = QStringLiteral("select a_key, a_datas, a_next, a_x, a_y, a_type, a_hori, a_count from t_auto where a_key=");
    const QString all = QStringLiteral("select a_key, a_datas, a_next, a_x, a_y, a_type, a_count, a_a1, a_s2, a_s1, a_hori from t_auto");
    const QString read = ReadFailureText();
    // Declared before the table because its lambdas hold a reference to it and use whichever
    // dialog is open when they run.
    std::unique_ptr<CDlgAutoTrans> dialog;
    struct Case {
        const char* name;
        bool dueList;      // the dialog the act starts from
        QString failing;   // the read that fails once
        std::function<void()> act;
        int questions;     // each answered yes
        QStringList told;
        bool books = false;
    };
    // The first four cases change nothing and can share one book. The last one really books the
    // rent, so it has to stand at the end.
    const Case cases[] = {
        {"editor of a stored schedule", false, one,
         [&] {
             // The read fails while the editor opens, and its closing is a posted event. That
             // event has to run before the result can be checked.
             CDlgAutoManager editor(rent);
             editor.show();
             QApplication::processEvents();
             ASSERT_TRUE(ProcessPostedEvents());
             EXPECT_FALSE(editor.isVisible()) << "closes as it opens";
             EXPECT_EQ(editor.result(), QDialog::Rejected);
         },
         0, {read}},
        {"one-time edit", true, one, [&] { ClickButton(*dialog, "editButton"); }, 0, {read}},
        {"due list at the start", true, all, [] { EXPECT_FALSE(CDlgAutoTrans::OfferDueSchedules(nullptr)); }, 0, {read}},
        {"refill after a delete refused by a full disk", false, all,
         [&] {
             // Two faults in a row: the disk refuses the delete, and then the read that should
             // refresh the list fails. The user is told of both, and the old rows stay on the
             // screen.
             List(*dialog).SelectItem(1, true);
             const auto previous = WriteFaults::SetHandler(
                 [](WriteFaults::Op op, const QString&, qint64) { return op == WriteFaults::Op::Write ? ENOSPC : 0; });
             ClickButton(*dialog, "deleteButton");
             WriteFaults::SetHandler(previous);
         },
         1, {QStringLiteral("정말로 삭제하겠습니까?"), DiskFullText(g_db.GetFilePath()), read}},
        {"refill after an entry with today's date", false, all, [&] { ClickButton(*dialog, "enterButton"); }, 1,
         {QStringLiteral("월세 500,000  거래를\n\n오늘 날짜로 입력하겠습니까?"), read}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialog = Open(c.dueList, false);
        List(*dialog).SelectItem(0, true);
        const QStringList shown = ListRows(List(*dialog));
        const QString before = book();
        MessageBoxRecorder boxes;
        for (int i = 0; i < c.questions; ++i)
            boxes.QueueAnswer(Mb::IdYes);
        {
            // Set only after the dialog has opened, so the read that filled the list succeeded and
            // the next one fails.
            ReadFailsOnce failing(c.failing);
            c.act();
            // Exactly one try: the read was reached, and it was not quietly repeated.
            EXPECT_EQ(failing.Tries(), 1);
        }
        EXPECT_EQ(boxes.Texts(), c.told);
        // A failed read must not pass for an empty result, which would clear the list.
        EXPECT_EQ(ListRows(List(*dialog)), shown);
        if (!c.books) {
            EXPECT_EQ(book(), before);
        }
    }
    // The booking of the last case stands although the refresh after it failed: booked today, with
    // the schedule moved on from 25 February to 25 March.
    EXPECT_EQ(Booked(), QStringLiteral("2024-02-29 00:00:00|500000|집세"));
    EXPECT_EQ(Next(rent), QStringLiteral("2024-03-25 00:00:00|-1"));
}

TEST_F(AutoWindows, EditorOfANewScheduleChecksBeforeItStores)
{
    MessageBoxRecorder boxes;
    // The key -1 opens the editor for a schedule that is not stored yet.
    CDlgAutoManager editor(-1);
    editor.show();
    QApplication::processEvents();
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("예약 거래 관리"));
    EXPECT_EQ(Child<QComboBox>(editor, "typeCombo")->currentText(), QStringLiteral("수입 거래"));
    EXPECT_EQ(Child<QComboBox>(editor, "weekdayCombo")->currentText(), QStringLiteral("일"));
    EXPECT_EQ(Child<QComboBox>(editor, "holidayCombo")->currentText(), QStringLiteral("옵션 없음"));
    EXPECT_TRUE(Child<QRadioButton>(editor, "monthlyRadio")->isChecked());
    EXPECT_FALSE(Child<QLineEdit>(editor, "weekCountEdit")->isEnabled());
    EXPECT_FALSE(Child<QComboBox>(editor, "weekdayCombo")->isEnabled());
    QLineEdit* next = Child<QLineEdit>(editor, "nextDateEdit");
    // The editor computes a first date from its default period as it opens, before the user has
    // typed anything.
    EXPECT_EQ(next->text(), QStringLiteral("2024-03-01"));

    ClickButton(editor, "saveButton");
    EXPECT_EQ(boxes.Last(), QStringLiteral("거래를 입력하세요."));

    // An income into the bank.
    WhenTemplateEditor([](CDlgAddInput& input) {
        Child<QLineEdit>(input, "titleEdit")->setText(QStringLiteral("월급"));
        Child<QLineEdit>(input, "amountEdit")->setText(QStringLiteral("3,000,000"));
    });
    ClickButton(editor, "templateButton");

    QLineEdit* day = Child<QLineEdit>(editor, "dayEdit");
    Type(day, QStringLiteral("31"));
    EXPECT_EQ(next->text(), QStringLiteral("2024-03-31"));
    Type(day, QString());
    // Without a day no date can be computed, so the field is emptied and does not keep the 31
    // March shown before.
    EXPECT_EQ(next->text(), QString());
    ClickButton(editor, "saveButton");
    EXPECT_EQ(boxes.Last(), QStringLiteral("날짜가 비었습니다."));
    // A valid day again, so that the next refusal can come only from the weeks.
    Type(day, QStringLiteral("25"));

    Child<QRadioButton>(editor, "weeklyRadio")->click();
    // In weekly mode the day and the holiday rule do not apply; for weeks the rule is stored as 0.
    EXPECT_FALSE(day->isEnabled());
    EXPECT_FALSE(Child<QComboBox>(editor, "holidayCombo")->isEnabled());
    Type(Child<QLineEdit>(editor, "weekCountEdit"), QStringLiteral("100"));
    ClickButton(editor, "saveButton");
    EXPECT_EQ(boxes.Last(), QStringLiteral("매 주 입력은 1부터 99까지입니다."));
    Child<QRadioButton>(editor, "monthlyRadio")->click();
    // The day field kept its 25 while it was disabled, so switching back gives the monthly date
    // again, and the 100 weeks no longer matter.
    EXPECT_EQ(next->text(), QStringLiteral("2024-03-25"));

    // The template names a receiving account only: as an expense it would book nothing.
    Child<QComboBox>(editor, "typeCombo")->setCurrentIndex(TransType::Expense);
    ClickButton(editor, "saveButton");
    EXPECT_EQ(boxes.Last(), QStringLiteral("계정을 지정하지 않았습니다."));
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_auto")), QStringLiteral("0"));
    // Back to the type the template was made for, which makes the save below possible.
    Child<QComboBox>(editor, "typeCombo")->setCurrentIndex(TransType::Income);

    // A date picked with ".." and the pause are stored as shown.
    WhenModal<CDlgCal>([](CDlgCal& picker) {
        auto* calendar = Child<QCalendarWidget>(picker, "calendar");
        // The picker starts on the date in the field, and a click on a day is enough to choose it.
        EXPECT_EQ(calendar->selectedDate(), QDate(2024, 3, 25));
        emit calendar->clicked(QDate(2024, 5, 5));
    });
    ClickButton(editor, "nextDateButton");
    EXPECT_EQ(next->text(), QStringLiteral("2024-05-05"));
    Child<QCheckBox>(editor, "pauseCheck")->setChecked(true);
    // The refusals above are still recorded, so a clean save shows as a count that does not grow.
    const int messages = static_cast<int>(boxes.Texts().size());
    ClickButton(editor, "saveButton");
    EXPECT_EQ(boxes.Texts().size(), messages);
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    // The picked 5 May is stored although one month and day 25 would give 25 March. In the packed
    // text the bank stands on the fifth line as receiver, with -1 for the payer below it.
    EXPECT_EQ(Rows(QStringLiteral("select a_mode, a_type, a_x, a_y, a_next, a_hori, a_count, a_datas from t_auto")),
              QStringLiteral("0|0|1|25|2024-05-05 00:00:00|0|0|월급\n\n-1\n3000000.000000\n%1\n-1\n0").arg(bank));
}

// A stored schedule opens with its stored date, and only the user's own change of the period
// computes a new one.
TEST_F(AutoWindows, EditorKeepsTheStoredDateUntilThePeriodChanges)
{
    MessageBoxRecorder boxes;
    // Both stored dates differ from what the editor would compute today: two weeks on Friday would
    // give 15 March and day 25 gives 25 March. A date computed on opening would therefore show.
    const int weekly = Schedule(Template(QStringLiteral("주급"), QString(), 100000), QDate(2024, 3, 22), 102, 5);
    const int monthly = Schedule(Template(QStringLiteral("월세"), QString(), 500000), QDate(2024, 4, 25), 1, 25, 2);

    {
        CDlgAutoManager editor(weekly);
        editor.show();
        QApplication::processEvents();
        EXPECT_EQ(Child<QComboBox>(editor, "typeCombo")->currentText(), QStringLiteral("지출 거래"));
        EXPECT_TRUE(Child<QRadioButton>(editor, "weeklyRadio")->isChecked());
        EXPECT_EQ(Child<QLineEdit>(editor, "weekCountEdit")->text(), QStringLiteral("2"));
        EXPECT_EQ(Child<QComboBox>(editor, "weekdayCombo")->currentText(), QStringLiteral("금"));
        EXPECT_FALSE(Child<QLineEdit>(editor, "monthCountEdit")->isEnabled());
        EXPECT_EQ(Child<QLineEdit>(editor, "nextDateEdit")->text(), QStringLiteral("2024-03-22"));
        // Saved without a change, which must write the stored date back as it was.
        ClickButton(editor, "saveButton");
        EXPECT_EQ(editor.result(), QDialog::Accepted);
    }
    EXPECT_EQ(Next(weekly), QStringLiteral("2024-03-22 00:00:00|-1"));

    CDlgAutoManager editor(monthly);
    editor.show();
    QApplication::processEvents();
    auto* holiday = Child<QComboBox>(editor, "holidayCombo");
    EXPECT_EQ(holiday->currentIndex(), 2);
    EXPECT_EQ(Child<QLineEdit>(editor, "nextDateEdit")->text(), QStringLiteral("2024-04-25"));
    holiday->setCurrentIndex(0);
    // QComboBox emits activated only for a choice made by the user, so setting the index in code
    // is not enough and the signal is sent by hand.
    emit holiday->activated(0);
    // Only now is the date computed from the period: day 25 in the month after February, so the
    // stored 25 April gives way.
    EXPECT_EQ(Child<QLineEdit>(editor, "nextDateEdit")->text(), QStringLiteral("2024-03-25"));
    ClickButton(editor, "saveButton");
    EXPECT_EQ(Rows(QStringLiteral("select a_next, a_hori from t_auto where a_key=%1").arg(monthly)), QStringLiteral("2024-03-25 00:00:00|0"));
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// Titles and memos are stored, shown and booked as typed, through any number of edits.
TEST_F(AutoWindows, TemplateTextsStayAsTypedThroughReEdits)
{
    MessageBoxRecorder boxes;
    CDlgAutoManager editor(-1);
    editor.show();
    QApplication::processEvents();
    Child<QComboBox>(editor, "typeCombo")->setCurrentIndex(TransType::Expense);
    // Opens the template editor from the same window, checks what it shows and types the next
    // texts. The title expected is the one typed the time before, so texts that change on the way
    // through packing and unpacking would be caught.
    const auto edit = [&editor](const QString& shownTitle, const QString& title, const QString& amount) {
        WhenTemplateEditor([=](CDlgAddInput& input) {
            EXPECT_EQ(Child<QLineEdit>(input, "titleEdit")->text(), shownTitle);
            // The first time there is no template yet and the memo is still empty.
            if (!shownTitle.isEmpty()) {
                EXPECT_EQ(Child<QLineEdit>(input, "memoEdit")->text(), QStringLiteral("it's"));
            }
            Child<QLineEdit>(input, "titleEdit")->setText(title);
            Child<QLineEdit>(input, "memoEdit")->setText(QStringLiteral("it's"));
            Child<QLineEdit>(input, "amountEdit")->setText(amount);
        });
        ClickButton(editor, "templateButton");
    };
    edit(QString(), QStringLiteral("it's rent"), QStringLiteral("700,000"));
    edit(QStringLiteral("it's rent"), QStringLiteral("it's rent"), QStringLiteral("710,000"));
    edit(QStringLiteral("it's rent"), QStringLiteral("it's rent 2"), QStringLiteral("720,000"));
    Type(Child<QLineEdit>(editor, "dayEdit"), QStringLiteral("29"));
    ClickButton(editor, "saveButton");
    const QString key = Rows(QStringLiteral("select a_key from t_auto"));
    // The apostrophes are stored once each, not doubled, after three edits. Packed line by line,
    // the amount is fourth and the paying account sixth, with -1 for the missing receiver above
    // it.
    EXPECT_EQ(Rows(QStringLiteral("select a_datas from t_auto")), QStringLiteral("it's rent 2\nit's\n-1\n720000.000000\n-1\n%1\n2").arg(bank));

    // Edited again as a stored schedule: the title typed here is the one shown next and stored.
    CDlgAutoManager again(key.toInt());
    again.show();
    QApplication::processEvents();
    const auto editAgain = [&again](const QString& shownTitle, const QString& title) {
        WhenTemplateEditor([=](CDlgAddInput& input) {
            EXPECT_EQ(Child<QLineEdit>(input, "titleEdit")->text(), shownTitle);
            EXPECT_EQ(Child<QLineEdit>(input, "memoEdit")->text(), QStringLiteral("it's"));
            Child<QLineEdit>(input, "titleEdit")->setText(title);
        });
        ClickButton(again, "templateButton");
    };
    // The second call expects "it's rent 3", which is not saved yet, so the editor must offer the
    // text last typed and not the one in the book.
    editAgain(QStringLiteral("it's rent 2"), QStringLiteral("it's rent 3"));
    editAgain(QStringLiteral("it's rent 3"), QStringLiteral("it's rent 4"));
    ClickButton(again, "saveButton");
    // The date is still the 29 March stored by the first save, since only the template was
    // changed.
    EXPECT_EQ(Rows(QStringLiteral("select a_datas, a_next from t_auto")),
              QStringLiteral("it's rent 4\nit's\n-1\n720000.000000\n-1\n%1\n2|2024-03-29 00:00:00").arg(bank));

    // Moved to the day the schedule falls due, so that the due list offers it.
    Clock::SetFixed(QDateTime(QDate(2024, 3, 29), QTime(9, 0)));
    auto due = Open(true, false);
    EXPECT_EQ(List(*due).GetItemText(0, 1), QStringLiteral("it's rent 4"));
    ClickButton(*due, "enterButton");
    // The booking takes the memo and not the title, and its apostrophe comes through the insert as
    // typed.
    EXPECT_EQ(Booked(), QStringLiteral("2024-03-29 00:00:00|720000|it's"));
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Last().toStdString();
}
