#include "app/CChildView.h"
#include "app/CMainFrame.h"
#include "app/CPWBApp.h"
#include "app/CStatusBarCtrlEx.h"
#include "app/ProgramHooks.h"
#include "book/CalDataSource.h"
#include "book/ui/CDlgAutoTrans.h"
#include "calendar/CKoreanDate.h"
#include "controls/CDbListCtrl.h"
#include "book/ICalData.h"
#include "book/ItemIndex.h"
#include "book/tagDayCell.h"
#include "platform/CIniSection.h"
#include "platform/Clock.h"
#include "platform/Commands.h"
#include "platform/COption.h"
#include "platform/Messages.h"
#include "security/ui/CDlgLogin.h"
#include "security/ui/CDlgSecurity.h"
#include "security/Keyring.h"
#include "store/AccountStore.h"
#include "store/CADODatabase.h"
#include "store/CategoryStore.h"
#include "store/PackedText.h"
#include "store/TransferStore.h"
#include "store/UserDB.h"
#include "tests/store/BookFixture.h"
#include "tests/store/MasterDataBuilders.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/gui/WidgetHelpers.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <functional>

namespace {
const QDate kToday(2026, 12, 15);

// One user's book as the screen should show it.
struct UserBook {
    QString id;
    QString password;
    QString summary;              // the status bar's period summary
    QStringList accounts;         // the balance combos' entries, in order
    QString expenseMinor;         // a category that only this user has
    int firstAccount = -1;        // chosen for the first balance combo
    int secondAccount = -1;       // chosen for the second (-1: none)
};

QStringList ComboTexts(const QComboBox& combo)
{
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts << combo.itemText(i);
    return texts;
}

QStringList MinorsOfIndex(const ItemIndex& index)
{
    QStringList minors;
    for (const auto& [key, entry] : index)
        minors << entry.minor;
    return minors;
}

void AppendModelTexts(const QAbstractItemModel& model, const QModelIndex& parent, QStringList& texts)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        for (int column = 0; column < model.columnCount(parent); ++column)
            texts << model.index(row, column, parent).data().toString();
        const QModelIndex first = model.index(row, 0, parent);
        if (model.hasChildren(first))
            AppendModelTexts(model, first, texts);
    }
}

// Every text the window shows: its caption, and of its visible widgets the labels, edits, combo
// entries and the cells of lists, tables and trees.
QString ScreenTexts(const QWidget& window)
{
    QStringList texts{window.windowTitle()};
    const QList<QWidget*> widgets = window.findChildren<QWidget*>();
    for (const QWidget* widget : widgets) {
        if (!widget->isVisible())
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            texts << label->text();
        else if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
            texts << edit->text();
        else if (const auto* combo = qobject_cast<const QComboBox*>(widget))
            texts << ComboTexts(*combo);
        else if (const auto* view = qobject_cast<const QAbstractItemView*>(widget); view && view->model())
            AppendModelTexts(*view->model(), view->rootIndex(), texts);
    }
    return texts.join(QLatin1Char('\n'));
}

// Whether the window shows none of the texts; the failure names those it shows.
::testing::AssertionResult ShowsNoneOf(const QWidget& window, const QStringList& texts)
{
    const QString screen = ScreenTexts(window);
    QStringList shown;
    for (const QString& text : texts) {
        if (screen.contains(text))
            shown << text;
    }
    if (shown.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "shown: " << shown.join(QStringLiteral(", ")).toStdString();
}

_tagDayCell CalendarDay(int day)
{
    _tagDayCell cell;
    GetCalData()->GetItem(CKoreanDate(2026, 12, day), 0, &cell);
    return cell;
}

// Both one-shot timers of the frame have run (or were never started).
bool TimersSettled(const CMainFrame& frame)
{
    return TimersIdle(frame, {"lastPanelTimer", "dueSchedulesTimer"});
}

// Logs in through the login dialog as soon as it shows, after check has looked at the screen
// behind it. A dialog still open after a while is cancelled, so a failed login fails the test
// instead of hanging it.
void LogInWhenAsked(const UserBook& user, std::function<void(CDlgLogin&)> check = {})
{
    WhenModal<CDlgLogin>([user, check](CDlgLogin& login) {
        if (check)
            check(login);
        QTimer::singleShot(5000, &login, [&login] {
            ADD_FAILURE() << "the login dialog stayed open";
            login.reject();
        });
        auto* users = Child<QComboBox>(login, "userCombo");
        auto* password = Child<QLineEdit>(login, "passwordEdit");
        auto* button = Child<QPushButton>(login, "loginButton");
        if (!users || !password || !button) {
            login.reject();
            return;
        }
        users->setCurrentIndex(users->findText(user.id));
        password->setText(user.password);
        button->click();
    });
}

// The program on two users' real books: the hooks of the program installed, a keyring in memory,
// the clock on 15 December 2026, nobody logged in.
class MainWindowSession : public UserBookTest
{
protected:
    void SetUp() override
    {
        UserBookTest::SetUp();
        m_previousKeyring = SetKeyring(&keyring);
        Clock::SetFixed(QDateTime(kToday, QTime(9, 0)));
        InstallProgramHooks(app);
    }
    void TearDown() override
    {
        if (app.MainFrame())
            app.MainFrame()->close();
        ClearItemIndex();
        SetKeyring(m_previousKeyring);
        UserBookTest::TearDown();
    }

    // Books one transaction of December 2026 (or of another month) through the transaction store.
    static void Book(int day, int type, int low, double money, int from, int to, int attribute, const QString& memo, int month = 12)
    {
        master_data::Booking(QDate(2026, month, day), type, low, money, from, to, attribute, memo);
    }

    // Alice: a bank account and a credit card, pay, the rent and a meal out this month.
    static UserBook MakeAlice()
    {
        UserBook alice{QStringLiteral("alice"), QStringLiteral("alice123"),
                       QStringLiteral("12/1~12/31 수입(3,200,000) 지출(545,000) 고정외지출(45,000)"),
                       {QStringLiteral("통장 > 급여통장 (3,700,000원)"), QStringLiteral("카드 > 신용카드 (-144,000원)")},
                       QStringLiteral("외식")};
        EXPECT_TRUE(CreateUserDB(alice.id, alice.password));
        const int bank = master_data::Account(master_data::Kind(QStringLiteral("통장"), AccType::BankAccount), QStringLiteral("급여통장"), 1000000);
        const int card = master_data::Account(master_data::Kind(QStringLiteral("카드"), AccType::CreditCard, 1), QStringLiteral("신용카드"));
        // Kept and totalled, never offered in the combos.
        master_data::Account(master_data::Kind(QStringLiteral("부동산"), AccType::NoIncomeExpense, 2), QStringLiteral("아파트"), 300000000);
        const int food = master_data::Minor(master_data::Major(ItemKind::Expense, QStringLiteral("식비")), ItemKind::Expense, alice.expenseMinor);
        const int rent = master_data::Minor(master_data::Major(ItemKind::Expense, QStringLiteral("주거")), ItemKind::Expense, QStringLiteral("월세"));
        const int pay = master_data::Minor(master_data::Major(ItemKind::Income, QStringLiteral("급여")), ItemKind::Income, QStringLiteral("월급"));
        Book(10, TransType::Income, pay, 3200000, -1, bank, 0, QStringLiteral("12월 월급"));
        Book(1, TransType::Expense, rent, 500000, bank, -1, 7, QStringLiteral("12월 월세"));
        Book(12, TransType::Expense, food, 45000, card, -1, 2, QStringLiteral("가족 외식"));
        Book(30, TransType::Expense, food, 99000, card, -1, 2, QStringLiteral("지난달 외식"), 11);
        alice.firstAccount = bank;
        alice.secondAccount = card;
        g_optJango1.SetInt(bank);
        g_optJango2.SetInt(card);
        return alice;
    }

    // Bob: a wallet and one snack.
    static UserBook MakeBob()
    {
        UserBook bob{QStringLiteral("bob"), QStringLiteral("bob12345"),
                     QStringLiteral("12/1~12/31 수입(0) 지출(7,000) 고정외지출(7,000)"),
                     {QStringLiteral("현금 > 지갑 (73,000원)")}, QStringLiteral("간식")};
        EXPECT_TRUE(CreateUserDB(bob.id, bob.password));
        bob.firstAccount = master_data::Account(master_data::Kind(QStringLiteral("현금"), AccType::General), QStringLiteral("지갑"), 80000);
        const int snack = master_data::Minor(master_data::Major(ItemKind::Expense, QStringLiteral("생활비")), ItemKind::Expense, bob.expenseMinor);
        Book(14, TransType::Expense, snack, 7000, bob.firstAccount, -1, 2, QStringLiteral("편의점"));
        g_optJango1.SetInt(bob.firstAccount);
        return bob;
    }

    static void LogOut()
    {
        g_db.Close();
        g_sUser.clear();
        SwitchUserOptions(PlaceholderUserSection());
    }

    CMainFrame& Frame() { return *app.MainFrame(); }
    CChildView& View() { return *Frame().View(); }
    CStatusBarCtrlEx& Bar() { return *Frame().StatusBarEx(); }

    // What the window shows of a user's book: caption, summary and the balance combos.
    void ExpectShows(const UserBook& user, const QStringList& otherUsersTexts)
    {
        EXPECT_EQ(Frame().windowTitle(), QStringLiteral("페니웰 1.2.0 - ") + user.id);
        EXPECT_EQ(Bar().SummaryText(), user.summary);
        EXPECT_EQ(ComboTexts(*Bar().FirstCombo()), user.accounts);
        EXPECT_EQ(ComboTexts(*Bar().SecondCombo()), user.accounts);
        EXPECT_EQ(Bar().FirstCombo()->currentData().toInt(), user.firstAccount);
        EXPECT_EQ(Bar().SecondCombo()->currentIndex() < 0 ? -1 : Bar().SecondCombo()->currentData().toInt(), user.secondAccount);
        EXPECT_TRUE(ShowsNoneOf(Frame(), otherUsersTexts));
    }

    MemoryKeyring keyring;
    CPWBApp app{QStringList{QStringLiteral("pennywell")}};

private:
    IKeyring* m_previousKeyring = nullptr;
};
}

TEST_F(MainWindowSession, LoginPanelsDataChangeRelogAndClose)
{
    MessageBoxRecorder boxes;
    const UserBook alice = MakeAlice();
    LogOut();
    const UserBook bob = MakeBob();
    LogOut();
    // What of Alice's book may never show once she logged out: names of her accounts, categories
    // and memos, her figures.
    const QStringList aliceData{QStringLiteral("급여"), QStringLiteral("신용카드"), QStringLiteral("식비"), QStringLiteral("외식"),
                                QStringLiteral("택시"), QStringLiteral("3,200,000"), QStringLiteral("545,000")};
    const QStringList bobData{QStringLiteral("지갑"), QStringLiteral("생활비"), QStringLiteral("73,000")};

    // Start-up: the login dialog, then the main window for Alice.
    LogInWhenAsked(alice, [](CDlgLogin& login) { EXPECT_TRUE(login.m_bAllowAutoLogin); });
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NE(app.MainFrame(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return TimersSettled(Frame()); }));
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_EQ(g_sUser, alice.id);
    EXPECT_EQ(View().CurrentIndex(), CChildView::PanelItem) << "no panel saved yet: the first";
    ExpectShows(alice, bobData);
    EXPECT_TRUE(ScreenTexts(Frame()).contains(QStringLiteral("\n급여\n"))) << "the categories panel lists her income majors";
    EXPECT_TRUE(MinorsOfIndex(g_itemIndexExpense).contains(alice.expenseMinor)) << "completion built at creation";

    // Every panel the toolbar reaches, in toolbar order: built, shown over the whole view, the
    // one before hidden, its button the only one pressed.
    struct Button {
        const char* action;
        int panel;
    };
    const Button buttons[] = {{"itemAction", 0},     {"accountKindAction", 2}, {"accountAction", 3}, {"calendarAction", 1},
                              {"transListAction", 4}, {"budgetAction", 7},      {"reportAction", 5}};
    QWidget* previous = nullptr;
    for (const Button& button : buttons) {
        SCOPED_TRACE(button.action);
        auto* action = Frame().findChild<QAction*>(QString::fromLatin1(button.action));
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(Frame().PanelToolBar()->actions().contains(action));
        action->trigger();
        ASSERT_EQ(View().CurrentIndex(), button.panel);
        QWidget* window = View().CurrentPanel()->GetWnd();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(View().contentsRect().contains(window->geometry())) << "inside the view";
        if (previous && previous != window) {
            EXPECT_FALSE(previous->isVisible());
        }
        previous = window;
        for (QAction* other : Frame().PanelToolBar()->actions())
            EXPECT_EQ(other->isChecked(), other == action) << other->text().toStdString();
    }

    // A balance and the month's income change in the book behind the frame's back: the bar
    // shows them once told, with the optioned accounts chosen again.
    ASSERT_TRUE(AddAccountMoney(alice.firstAccount, Money::FromInteger(50000)));
    const int bonus = master_data::Minor(master_data::Major(ItemKind::Income, QStringLiteral("기타수입")), ItemKind::Income, QStringLiteral("상여"));
    master_data::Transaction(kToday, bonus, TransType::Income, 100000);
    ASSERT_TRUE(ProcessPostedEvents());
    EXPECT_EQ(Bar().SummaryText(), alice.summary) << "nothing told yet";
    Bar().FirstCombo()->setCurrentIndex(1);
    ASSERT_TRUE(PostPwMessage(MainFrameObject(), Msg::DataChanged));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Bar().SummaryText() != alice.summary; }));
    EXPECT_EQ(Bar().SummaryText(), QStringLiteral("12/1~12/31 수입(3,300,000) 지출(545,000) 고정외지출(45,000)"));
    EXPECT_EQ(Bar().FirstCombo()->currentText(), QStringLiteral("통장 > 급여통장 (3,750,000원)"));
    EXPECT_EQ(Bar().SecondCombo()->currentText(), alice.accounts[1]);

    // A booking through the transaction store tells the frame by itself.
    Book(15, TransType::Expense, -1, 30000, alice.secondAccount, -1, 2, QStringLiteral("택시"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Bar().SummaryText().contains(QStringLiteral("지출(575,000)")); }));
    EXPECT_EQ(Bar().SecondCombo()->currentText(), QStringLiteral("카드 > 신용카드 (-174,000원)"));

    // Calendar mode, today's panes: her taxi.
    Frame().CommandAction(Cmd::PanelCalendar)->trigger();
    EXPECT_FALSE(ShowsNoneOf(Frame(), {QStringLiteral("택시")}));
    EXPECT_EQ(CalendarDay(12).expense, Money::FromInteger(45000));

    // Log-out: behind the login dialog nothing of Alice's book is on screen; Bob logs in.
    QWidget* calendar = View().CurrentPanel()->GetWnd();
    bool checkedBehind = false;
    LogInWhenAsked(bob, [&](CDlgLogin& login) {
        checkedBehind = true;
        EXPECT_FALSE(login.m_bAllowAutoLogin);
        EXPECT_FALSE(calendar->isVisible());
        EXPECT_TRUE(Bar().SummaryText().isEmpty());
        EXPECT_EQ(Bar().FirstCombo()->count(), 0);
        EXPECT_EQ(Bar().SecondCombo()->count(), 0);
        EXPECT_TRUE(ShowsNoneOf(Frame(), aliceData));
    });
    Frame().CommandAction(Cmd::Logout)->trigger();
    EXPECT_TRUE(checkedBehind);
    ASSERT_EQ(g_sUser, bob.id);
    EXPECT_EQ(View().CurrentIndex(), CChildView::PanelCalendar);
    EXPECT_TRUE(calendar->isVisible()) << "the panel is shown again";
    ExpectShows(bob, aliceData + QStringList{alice.id});
    EXPECT_EQ(CalendarDay(12).expense, Money::FromInteger(0));
    EXPECT_EQ(CalendarDay(14).expense, Money::FromInteger(7000));
    const QStringList minors = MinorsOfIndex(g_itemIndexExpense);
    EXPECT_TRUE(minors.contains(bob.expenseMinor));
    EXPECT_FALSE(minors.contains(alice.expenseMinor)) << "the completion holds Bob's categories only";

    // The timers run again for Bob: the panel of the last close, none saved yet: the first,
    // reloaded from his book.
    ASSERT_TRUE(QTest::qWaitFor([&] { return TimersSettled(Frame()) && View().CurrentIndex() == CChildView::PanelItem; }));
    EXPECT_TRUE(View().CurrentPanel()->GetWnd()->isVisible());
    EXPECT_FALSE(calendar->isVisible());
    ExpectShows(bob, aliceData + QStringList{alice.id});

    // Close from the menu: the placement and the panel are saved for the next start.
    Frame().CommandAction(Cmd::PanelAccount)->trigger();
    Frame().setGeometry(60, 70, 900, 640);
    Frame().CommandAction(Cmd::AppExit)->trigger();
    EXPECT_FALSE(Frame().isVisible());
    CIniSection lastPos(QStringLiteral("LastPos"));
    EXPECT_EQ(lastPos.GetString(QStringLiteral("bZoomed")), QStringLiteral("0"));
    EXPECT_EQ(lastPos.GetString(QStringLiteral("rcPos")), QStringLiteral("60,70,960,710"));
    EXPECT_EQ(lastPos.GetString(QStringLiteral("iLastPanel")), QStringLiteral("3"));
    EXPECT_EQ(lastPos.GetString(QStringLiteral("sLastUser")), bob.id);
    EXPECT_TRUE(g_itemIndexExpense.empty()) << "the completion is emptied at close";
    QCoreApplication::processEvents();
    app.ExitInstance();
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char('\n')).toStdString();
}

// Every text the main window shows of a user's book has its glyphs in the program's font, so
// none is drawn as boxes.
TEST_F(MainWindowSession, ProgramFontHasTheGlyphsOfEveryText)
{
    MessageBoxRecorder boxes;
    const QFont previousFont = QApplication::font();
    QApplication::setFont(CPWBApp::ProgramFont());
    const UserBook alice = MakeAlice();
    app.loginStep = [&] { return OpenUserDB(alice.id, alice.password); };
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(QTest::qWaitFor([&] { return TimersSettled(Frame()); }));

    QStringList texts{Frame().windowTitle(), Bar().SummaryText()};
    texts << ComboTexts(*Bar().FirstCombo()) << ComboTexts(*Bar().SecondCombo());
    for (const QAction* action : Frame().PanelToolBar()->actions())
        texts << action->text();
    for (const QAction* menu : Frame().menuBar()->actions()) {
        texts << menu->text();
        for (const QAction* item : menu->menu()->actions())
            texts << item->text();
    }
    EXPECT_EQ(QFontInfo(Bar().FirstCombo()->font()).family(), QStringLiteral("NanumGothic"));
    const QFontMetrics metrics(Bar().FirstCombo()->font());
    QString missing;
    for (const QString& text : texts) {
        for (const char32_t glyph : text.toUcs4()) {
            if (!metrics.inFontUcs4(glyph))
                missing += QString::fromUcs4(&glyph, 1);
        }
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.toStdString();
    EXPECT_TRUE(texts.join(QString()).contains(QStringLiteral("급여통장")));

    Frame().close();
    QCoreApplication::processEvents();
    app.ExitInstance();
    QApplication::setFont(previousFont);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char('\n')).toStdString();
}

// A schedule due at start-up is offered once, over the main window. A log-out while the list is
// open closes it unentered, the next user sees no list of hers, and she is offered it again at
// her next login.
TEST_F(MainWindowSession, DueSchedulesAreOfferedToTheirOwnUserAfterTheWindow)
{
    MessageBoxRecorder boxes;
    const UserBook alice = MakeAlice();
    _tagTransfer fee;
    fee.memo = QStringLiteral("12월 관리비");
    fee.money = 200000;
    fee.from = alice.firstAccount;
    fee.ttype = 7;
    master_data::Schedule(TransType::Expense, PackTransText(QStringLiteral("관리비"), fee), QStringLiteral("2026-12-15"), 1, 15);
    LogOut();
    const UserBook bob = MakeBob();
    LogOut();
    CIniSection(QStringLiteral("LastPos")).WriteInt(QStringLiteral("iLastPanel"), CChildView::PanelCalendar);

    int opened = 0;
    QPointer<CDlgAutoTrans> first;
    WhenModal<CDlgAutoTrans>([&](CDlgAutoTrans& list) {
        ++opened;
        first = &list;
        EXPECT_TRUE(Frame().isVisible()) << "after the main window";
        EXPECT_TRUE(list.m_bTodayInput);
        EXPECT_EQ(list.List()->GetItemCount(), 1);
        LogInWhenAsked(bob, [&](CDlgLogin&) { EXPECT_TRUE(!first || !first->isVisible()) << "closed before the next login"; });
        PostPwMessage(MainFrameObject(), Msg::Command, Cmd::Logout);
    });
    LogInWhenAsked(alice);
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(QTest::qWaitFor([&] { return g_sUser == bob.id && TimersSettled(Frame()) && !first; }));
    EXPECT_EQ(opened, 1);
    ExpectShows(bob, {QStringLiteral("관리비")});

    WhenModal<CDlgAutoTrans>([&](CDlgAutoTrans& list) {
        ++opened;
        EXPECT_EQ(list.List()->GetItemText(0, 1), QStringLiteral("관리비"));
        ClickButton(list, "enterButton");
    });
    LogInWhenAsked(alice);
    Frame().CommandAction(Cmd::Logout)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return g_sUser == alice.id && TimersSettled(Frame()) && opened == 2; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Bar().SummaryText().contains(QStringLiteral("지출(745,000)")); }));
    EXPECT_EQ(book_fixture::Rows(QStringLiteral("select a_next from t_auto")), QStringLiteral("2027-01-15 00:00:00"));
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(View().CurrentIndex(), CChildView::PanelCalendar);
    EXPECT_TRUE(QTest::qWaitFor([&] { return CalendarDay(15).expense == Money::FromInteger(200000); })) << "the calendar shows the entry";

    // Entered once more today from "예약 거래 관리": the calendar follows again.
    WhenModal<CDlgAutoTrans>([&](CDlgAutoTrans& list) {
        EXPECT_FALSE(list.m_bTodayInput);
        list.List()->SelectItem(0, true);
        boxes.QueueAnswer(Mb::IdYes);
        ClickButton(list, "enterButton");
        list.reject();
    });
    Frame().CommandAction(Cmd::AutoTrans)->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return CalendarDay(15).expense == Money::FromInteger(400000); }));
    EXPECT_EQ(book_fixture::Rows(QStringLiteral("select a_next from t_auto")), QStringLiteral("2027-02-15 00:00:00"));

    Frame().close();
    QCoreApplication::processEvents();
    app.ExitInstance();
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("관리비 200,000  거래를\n\n오늘 날짜로 입력하겠습니까?")});
}

// Each vault command opens a vault window of its own; none outlives the user who opened it, nor
// the program.
TEST_F(MainWindowSession, VaultWindowsCloseAtLogoutAndAtTheEnd)
{
    MessageBoxRecorder boxes;
    const UserBook alice = MakeAlice();
    LogOut();
    const UserBook bob = MakeBob();
    LogOut();
    auto vaults = [] {
        int count = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            count += qobject_cast<CDlgSecurity*>(window) ? 1 : 0;
        return count;
    };
    app.loginStep = [&] { return OpenUserDB(alice.id, alice.password); };
    ASSERT_TRUE(app.InitInstance());

    Frame().CommandAction(Cmd::Security)->trigger();
    Frame().CommandAction(Cmd::Security)->trigger();
    EXPECT_EQ(vaults(), 2);
    int shownDuringLogin = -1;
    LogInWhenAsked(bob, [&](CDlgLogin&) {
        shownDuringLogin = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            shownDuringLogin += qobject_cast<CDlgSecurity*>(window) && window->isVisible() ? 1 : 0;
    });
    Frame().CommandAction(Cmd::Logout)->trigger();
    EXPECT_EQ(shownDuringLogin, 0);
    ASSERT_EQ(g_sUser, bob.id);
    EXPECT_TRUE(QTest::qWaitFor([&] { return vaults() == 0; }));

    Frame().CommandAction(Cmd::Security)->trigger();
    EXPECT_EQ(vaults(), 1);
    Frame().CommandAction(Cmd::AppExit)->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return vaults() == 0; }));
    app.ExitInstance();
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char('\n')).toStdString();
}
