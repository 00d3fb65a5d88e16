#include "app/CChildView.h"
#include "app/CMainFrame.h"
#include "app/CPWBApp.h"
#include "app/CPanelCal.h"
#include "app/ProgramHooks.h"
#include "book/CalDataSource.h"
#include "book/CTransferCalData.h"
#include "book/ICalData.h"
#include "book/ui/CDlgDayInfo.h"
#include "book/ui/CDlgDayInfoAdd.h"
#include "book/ui/CDlgMemo.h"
#include "book/ui/CDlgMemoAdmin.h"
#include "calendar/DayInfo.h"
#include "controls/CDbListCtrl.h"
#include "platform/CIniSection.h"
#include "platform/Clock.h"
#include "platform/Commands.h"
#include "store/AccountStore.h"
#include "store/CategoryStore.h"
#include "store/MemoStore.h"
#include "store/TransferStore.h"
#include "store/UserDB.h"
#include "tests/store/BookFixture.h"
#include "tests/store/MasterDataBuilders.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/gui/WidgetHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using book_fixture::kPassword;

namespace {
// Calendar mode of the running program on a user's real book: the program's hooks installed,
// the clock on 15 December 2026.
class CalendarOnBook : public UserBookTest
{
protected:
    // The fixed date makes 15 December 2026 "today", so bookings on day 15 belong to the day the
    // calendar selects by itself. No test here has to pick a day first.
    void SetUp() override
    {
        UserBookTest::SetUp();
        Clock::SetFixed(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
        InstallProgramHooks(app);
    }
    void TearDown() override
    {
        // The panel is destroyed while its data source is still installed. The calls after it
        // clear what is set through static or global functions, which would otherwise outlast this
        // fixture and reach the next test.
        panel.reset();
        SetCalData(nullptr);
        CIncomeWnd::SetDeleteFunction({});
        CTransferCalData::SetMemoEditor({});
        LoadBuiltinDayInfo();
        UserBookTest::TearDown();
    }

    // A new user's book with a bank account, a card and one category of each kind.
    void CreateBook(const QString& user)
    {
        // Success leaves the new book open in g_db, so the accounts and categories below land in
        // it. A second call overwrites the four keys with those of the other user's book. A failed
        // assertion ends only this helper, and the keys then keep their previous values.
        ASSERT_TRUE(CreateUserDB(user, kPassword));
        bank = master_data::Account(master_data::Kind(QStringLiteral("통장"), AccType::BankAccount), QStringLiteral("급여통장"), 500000);
        card = master_data::Account(master_data::Kind(QStringLiteral("카드"), AccType::CreditCard), QStringLiteral("신용카드"));
        food = master_data::Minor(master_data::Major(ItemKind::Expense, QStringLiteral("식비")), ItemKind::Expense, QStringLiteral("외식"));
        pay = master_data::Minor(master_data::Major(ItemKind::Income, QStringLiteral("급여")), ItemKind::Income, QStringLiteral("월급"));
    }

    // Books in December 2026 and returns the key of the stored row, which the lists carry as item
    // data. An account or category that does not apply is passed as -1: an expense has no
    // receiving account, a transfer no category.
    static int Book(int day, int type, int low, double money, int from, int to, int attribute, const QString& memo)
    {
        return master_data::Booking(QDate(2026, 12, day), type, low, money, from, to, attribute, memo);
    }

    // Reads the account from the store on each call, so it shows what a booking or delete really
    // wrote. The check is an EXPECT because a gtest ASSERT cannot be used in a function that
    // returns a value.
    static double Balance(int key)
    {
        _tagAccount account;
        EXPECT_TRUE(GetAccount(key, account));
        return account.money;
    }

    // The panel as the view makes it, in a plain parent.
    CPanelCal& ShowPanel()
    {
        parent.resize(1000, 600);
        panel = std::make_unique<CPanelCal>();
        panel->Create(&parent);
        panel->SetSize(1000, 600);
        return *panel;
    }

    // Asks the installed source rather than the panel, so it also works without any window. A
    // source must be installed first, because the result of GetCalData is used directly.
    static _tagDayCell Day(int day)
    {
        _tagDayCell item;
        GetCalData()->GetItem(CKoreanDate(2026, 12, day), 0, &item);
        return item;
    }

    // The order of these members matters: they are destroyed in reverse, so the panel goes before
    // the parent widget. A panel deleted first leaves the parent's list of children; the other way
    // round it would be deleted twice.
    CPWBApp app{QStringList{QStringLiteral("pennywell")}};
    QWidget parent;
    std::unique_ptr<CPanelCal> panel;
    int bank = -1, card = -1, food = -1, pay = -1;
};
}

TEST_F(CalendarOnBook, PanesListTheSelectedDayAndADeleteRestoresTheBalances)
{
    CreateBook(QStringLiteral("kim"));
    Book(15, TransType::Income, pay, 3200000, -1, bank, 0, QStringLiteral("12월 월급"));
    Book(15, TransType::Transfer, -1, 250000, bank, card, 5, QStringLiteral("카드값"));
    Book(15, TransType::Expense, food, 32000, card, -1, 2, QStringLiteral("점심"));
    Book(15, TransType::Expense, food, 12000, bank, -1, 2, QStringLiteral("저녁"));
    // The control row: if the panes did not filter by day, it would show up as a fourth expense.
    Book(14, TransType::Expense, food, 999, bank, -1, 2, QStringLiteral("어제"));
    // Taken after five bookings and before the sixth, so deleting the sixth must bring back
    // exactly these values.
    const double bankBefore = Balance(bank);
    const double cardBefore = Balance(card);
    const int late = Book(15, TransType::Expense, food, 4800, bank, -1, 4, QStringLiteral("커피"));
    ASSERT_EQ(Balance(bank), bankBefore - 4800);
    InstallBookCalData();

    CPanelCal& cal = ShowPanel();
    CDbListCtrl* income = cal.IncomePane()->List();
    CDbListCtrl* spending = cal.SpendingPane()->List();
    // The income pane also holds transfers: the salary and the card payment make two rows, while
    // the three expenses go to the other pane.
    ASSERT_EQ(income->GetItemCount(), 2);
    EXPECT_EQ(income->GetItemText(0, 0), QStringLiteral("수"));
    EXPECT_EQ(income->GetItemText(0, 1), QStringLiteral("급여 > 월급"));
    EXPECT_EQ(income->GetItemText(0, 2), QStringLiteral("3,200,000"));
    EXPECT_EQ(income->GetItemText(1, 0), QStringLiteral("이"));
    ASSERT_EQ(spending->GetItemCount(), 3) << "today's expenses only";
    EXPECT_EQ(spending->GetItemText(0, 2), QStringLiteral("지출(카)")) << "paid by card";
    EXPECT_EQ(spending->GetItemText(2, 3), QStringLiteral("커피"));
    EXPECT_EQ(spending->GetItemData(2), late);
    // The last row is selected without any click. The delete command below relies on this, since
    // it acts on the selected row.
    EXPECT_EQ(spending->GetSelectedItem(), 2);
    // 48,800 in all. The 250,000 card payment is a transfer and does not count as spending.
    EXPECT_EQ(Day(15).expense, Money::FromInteger(32000 + 12000 + 4800));

    MessageBoxRecorder boxes;
    // Queued before the command, because the delete asks for confirmation and needs the answer
    // before it returns.
    boxes.QueueAnswer(Mb::IdYes);
    cal.SpendingPane()->OnCommand(CIncomeWnd::CmdDelete);
    EXPECT_EQ(boxes.Last(), QStringLiteral("식비 > 외식\n4,800\n커피\n\n정말로 삭제하겠습니까?"));
    EXPECT_EQ(Balance(bank), bankBefore) << "the delete gives the amount back";
    EXPECT_EQ(Balance(card), cardBefore);
    // The balances are checked right after the command, but the lists and the day's total only
    // after pending events have run.
    QApplication::processEvents();
    EXPECT_EQ(spending->GetItemCount(), 2);
    EXPECT_EQ(spending->GetSelectedItem(), 1) << "the new last row";
    EXPECT_EQ(Day(15).expense, Money::FromInteger(32000 + 12000)) << "the calendar reloaded the month";

    // A card expense: the card's debt goes back too.
    spending->SelectItem(0, true);
    boxes.QueueAnswer(Mb::IdYes);
    cal.SpendingPane()->OnCommand(CIncomeWnd::CmdDelete);
    EXPECT_EQ(Balance(card), cardBefore + 32000);
    // The income pane's transfer: both accounts as before it.
    income->SelectItem(1, true);
    boxes.QueueAnswer(Mb::IdYes);
    cal.IncomePane()->OnCommand(CIncomeWnd::CmdDelete);
    EXPECT_EQ(Balance(bank), bankBefore + 250000);
    // Both deletes add up: 32,000 of spending comes back and the 250,000 payment is withdrawn, so
    // the card ends 218,000 below where it started.
    EXPECT_EQ(Balance(card), cardBefore + 32000 - 250000);
    QApplication::processEvents();
    EXPECT_EQ(income->GetItemCount(), 1);
    EXPECT_EQ(Day(15).transfer, Money::FromInteger(0));
}

TEST_F(CalendarOnBook, EachLoginShowsThatUsersBook)
{
    CreateBook(QStringLiteral("kim"));
    Book(15, TransType::Expense, food, 1000, bank, -1, 2, QStringLiteral("김"));
    ASSERT_TRUE(SaveMemo(2026, 12, 24, QStringLiteral("김의 메모"), QString()));
    InstallBookCalData();
    EXPECT_EQ(Day(15).expense, Money::FromInteger(1000));
    EXPECT_EQ(Day(24).memo, QStringLiteral("김의 메모"));

    // Another user logs in: nothing of the first book stays on the calendar.
    CreateBook(QStringLiteral("lee"));
    // The source is installed again after each login. The new book has no bookings or memos, so
    // any amount or text here would have to come from the first user.
    InstallBookCalData();
    EXPECT_EQ(Day(15).expense, Money::FromInteger(0));
    EXPECT_TRUE(Day(24).memo.isEmpty());

    // Opening a book closes the one before it. The memo therefore comes from kim's file, which
    // shows that it was stored there and survived the other login.
    ASSERT_TRUE(OpenUserDB(QStringLiteral("kim"), kPassword));
    InstallBookCalData();
    EXPECT_EQ(Day(24).memo, QStringLiteral("김의 메모"));
}

TEST_F(CalendarOnBook, MemosAndAnniversariesReachTheCalendar)
{
    CreateBook(QStringLiteral("kim"));
    InstallBookCalData();
    // Written before the frame exists, because the frame picks its first panel from this setting.
    CIniSection(QStringLiteral("LastPos")).WriteInt(QStringLiteral("iLastPanel"), CChildView::PanelCalendar);
    CMainFrame frame(app.frameHooks);
    ASSERT_TRUE(frame.Create());
    frame.resize(1000, 700);
    frame.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.View()->CurrentIndex() == CChildView::PanelCalendar; }));
    auto* cal = dynamic_cast<CPanelCal*>(frame.View()->CurrentPanel());
    ASSERT_NE(cal, nullptr);

    // A double click on today's cell writes its memo; the calendar shows it at once.
    QRect cell;
    ASSERT_TRUE(cal->Calendar()->GetCellRect(cal->Calendar()->SelectedRow(), cal->Calendar()->SelectedColumn(), cell));
    // The handler is registered before the double click, since the click does not return until the
    // dialog has closed. The same order holds for every dialog below.
    WhenModal<CDlgMemo>([](CDlgMemo& memo) {
        EXPECT_EQ(Child<QLabel>(memo, "dateLabel")->text(), QStringLiteral("2026년 12월 15일 메모"));
        Child<QLineEdit>(memo, "titleEdit")->setText(QStringLiteral("병원 예약"));
        ClickButton(memo, "okButton");
    });
    QTest::mouseDClick(cal->Calendar(), Qt::LeftButton, {}, cell.topLeft() + QPoint(4, 4));
    EXPECT_EQ(Day(15).memo, QStringLiteral("병원 예약"));

    // Anniversaries added, changed and deleted reach the calendar's special days.
    const QString key = DayKey(12, 20, CKoreanDate::Solar);
    // Opens the anniversaries dialog from the menu command, runs the action in it and closes it.
    // The action is captured by value because the handler runs later, from inside trigger().
    // Closing with reject() discards nothing: the checks after each call expect the change to be
    // in the maps already.
    const auto inDialog = [&frame](std::function<void(CDlgDayInfo&)> action) {
        WhenModal<CDlgDayInfo>([action](CDlgDayInfo& dialog) {
            action(dialog);
            dialog.reject();
        });
        frame.CommandAction(Cmd::Anniversaries)->trigger();
    };
    inDialog([](CDlgDayInfo& dialog) {
        // A second handler, nested in the first: the add button opens its own modal dialog, so
        // this one must be waiting before the click.
        WhenModal<CDlgDayInfoAdd>([](CDlgDayInfoAdd& add) {
            Child<QLineEdit>(add, "monthEdit")->setText(QStringLiteral("12"));
            Child<QLineEdit>(add, "dayEdit")->setText(QStringLiteral("20"));
            Child<QLineEdit>(add, "nameEdit")->setText(QStringLiteral("결혼기념일"));
            ClickButton(add, "okButton");
        });
        ClickButton(dialog, "addButton");
    });
    EXPECT_EQ(g_mapUserDayNames.value(key), QStringLiteral("결혼기념일"));
    // The add dialog's check box was left alone, so a new anniversary counts as a holiday by
    // default.
    EXPECT_EQ(g_setUserHolidayKeys.count(key), 1u);
    inDialog([](CDlgDayInfo& dialog) {
        dialog.List()->SelectItem(0, true);
        WhenModal<CDlgDayInfoAdd>([](CDlgDayInfoAdd& add) {
            Child<QLineEdit>(add, "nameEdit")->setText(QStringLiteral("결혼 10주년"));
            Child<QCheckBox>(add, "blueCheck")->setChecked(false);
            ClickButton(add, "okButton");
        });
        ClickButton(dialog, "modifyButton");
    });
    EXPECT_EQ(g_mapUserDayNames.value(key), QStringLiteral("결혼 10주년"));
    // Clearing the box takes the date out of the holiday set only; its name stays in the other
    // map.
    EXPECT_EQ(g_setUserHolidayKeys.count(key), 0u);
    MessageBoxRecorder boxes;
    boxes.QueueAnswer(Mb::IdYes);
    inDialog([](CDlgDayInfo& dialog) {
        dialog.List()->SelectItem(0, true);
        ClickButton(dialog, "deleteButton");
    });
    EXPECT_FALSE(g_mapUserDayNames.contains(key));

    // The memo manager lists the accounting month; a delete there empties the calendar's day.
    WhenModal<CDlgMemoAdmin>([](CDlgMemoAdmin& admin) {
        ASSERT_EQ(admin.List()->GetItemCount(), 1);
        EXPECT_EQ(admin.List()->GetItemText(0, 1), QStringLiteral("병원 예약"));
        admin.List()->SelectItem(0, true);
        ClickButton(admin, "deleteButton");
        admin.reject();
    });
    // Both the handler above and this answer must be in place before trigger(), which runs until
    // the manager closes.
    boxes.QueueAnswer(Mb::IdYes);
    frame.CommandAction(Cmd::MemoAdmin)->trigger();
    EXPECT_TRUE(Day(15).memo.isEmpty());
    frame.close();
}
