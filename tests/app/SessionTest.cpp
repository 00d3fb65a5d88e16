#include "app/CChildView.h"
#include "app/CMainFrame.h"
#include "app/CPWBApp.h"
#include "app/CStatusBarCtrlEx.h"
#include "app/ProgramHooks.h"
#include "book/ItemIndex.h"
#include "platform/CIniSection.h"
#include "platform/COption.h"
#include "platform/Clock.h"
#include "platform/Commands.h"
#include "platform/Messages.h"
#include "security/CDlgLogin.h"
#include "security/Keyring.h"
#include "store/AccountStore.h"
#include "store/CADODatabase.h"
#include "store/CategoryStore.h"
#include "store/TransferStore.h"
#include "store/UserDB.h"
#include "tests/store/BookFixture.h"
#include "tests/store/MasterDataBuilders.h"
#include "tests/support/MessageBoxRecorder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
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

// Both one-shot timers of the frame have run (or were never started).
bool TimersSettled(const CMainFrame& frame)
{
    for (const char* name : {"lastPanelTimer", "dueSchedulesTimer"}) {
        const auto* timer = frame.findChild<QTimer*>(QString::fromLatin1(name));
        if (!timer || timer->isActive())
            return false;
    }
    return true;
}

// Logs in through the login dialog as soon as it shows, after check has looked at the screen
// behind it. A dialog still open after a while is cancelled, so a failed login fails the test
// instead of hanging it.
void LogInWhenAsked(const UserBook& user, std::function<void(CDlgLogin&)> check = {})
{
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, user, check] {
        auto* login = qobject_cast<CDlgLogin*>(QApplication::activeModalWidget());
        if (!login)
            return;
        poll->stop();
        poll->deleteLater();
        if (check)
            check(*login);
        QTimer::singleShot(5000, login, [login] {
            ADD_FAILURE() << "the login dialog stayed open";
            login->reject();
        });
        auto* users = login->findChild<QComboBox*>(QStringLiteral("userCombo"));
        auto* password = login->findChild<QLineEdit*>(QStringLiteral("passwordEdit"));
        auto* button = login->findChild<QPushButton*>(QStringLiteral("loginButton"));
        if (!users || !password || !button) {
            ADD_FAILURE() << "login dialog without its controls";
            login->reject();
            return;
        }
        users->setCurrentIndex(users->findText(user.id));
        password->setText(user.password);
        button->click();
    });
    poll->start();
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
        _tagTransfer t;
        t.year = 2026;
        t.month = month;
        t.day = day;
        t.type = type;
        t.ttype = attribute;
        t.low = low;
        t.money = money;
        t.from = from;
        t.to = to;
        t.memo = memo;
        EXPECT_TRUE(InsertTransfer(t)) << memo.toStdString();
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
        const QString everything = QStringList{Frame().windowTitle(), Bar().SummaryText(), ComboTexts(*Bar().FirstCombo()).join(QLatin1Char('\n')),
                                               ComboTexts(*Bar().SecondCombo()).join(QLatin1Char('\n'))}
                                       .join(QLatin1Char('\n'));
        for (const QString& other : otherUsersTexts)
            EXPECT_FALSE(everything.contains(other)) << other.toStdString();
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
    // What of Alice's book may never show once Bob is logged in.
    const QStringList aliceTexts{QStringLiteral("급여통장"), QStringLiteral("신용카드"), QStringLiteral("3,200,000"), QStringLiteral("alice")};

    // Start-up: the login dialog, then the main window for Alice.
    LogInWhenAsked(alice, [](CDlgLogin& login) { EXPECT_TRUE(login.m_bAllowAutoLogin); });
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NE(app.MainFrame(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return TimersSettled(Frame()); }));
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_EQ(g_sUser, alice.id);
    EXPECT_EQ(View().CurrentIndex(), CChildView::PanelItem) << "no panel saved yet: the first";
    ExpectShows(alice, {bob.summary, QStringLiteral("지갑")});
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
    ASSERT_TRUE(AddAccountMoney(alice.firstAccount, 50000));
    const int bonus = master_data::Minor(master_data::Major(ItemKind::Income, QStringLiteral("기타수입")), ItemKind::Income, QStringLiteral("상여"));
    master_data::Transaction(kToday, bonus, TransType::Income, 100000);
    QTest::qWait(20);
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

    // Log-out: behind the login dialog nothing of Alice's book is on screen; Bob logs in.
    const int panelBefore = View().CurrentIndex();
    QWidget* pageBefore = View().CurrentPanel()->GetWnd();
    bool checkedBehind = false;
    LogInWhenAsked(bob, [&](CDlgLogin& login) {
        checkedBehind = true;
        EXPECT_FALSE(login.m_bAllowAutoLogin);
        EXPECT_FALSE(pageBefore->isVisible());
        EXPECT_TRUE(Bar().SummaryText().isEmpty());
        EXPECT_EQ(Bar().FirstCombo()->count(), 0);
        EXPECT_EQ(Bar().SecondCombo()->count(), 0);
    });
    Frame().CommandAction(Cmd::Logout)->trigger();
    EXPECT_TRUE(checkedBehind);
    ASSERT_EQ(g_sUser, bob.id);
    EXPECT_EQ(View().CurrentIndex(), panelBefore);
    EXPECT_TRUE(pageBefore->isVisible()) << "the panel is shown again";
    ExpectShows(bob, aliceTexts);
    const QStringList minors = MinorsOfIndex(g_itemIndexExpense);
    EXPECT_TRUE(minors.contains(bob.expenseMinor));
    EXPECT_FALSE(minors.contains(alice.expenseMinor)) << "the completion holds Bob's categories only";

    // The timers run again for Bob: the panel of the last close, none saved yet: the first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return TimersSettled(Frame()) && View().CurrentIndex() == CChildView::PanelItem; }));
    EXPECT_TRUE(View().CurrentPanel()->GetWnd()->isVisible());
    EXPECT_FALSE(pageBefore->isVisible());
    ExpectShows(bob, aliceTexts);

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

// The main window with a user's book, rendered in the program's font. With PW_SCREENSHOT set
// to a file name the picture is written there.
TEST_F(MainWindowSession, MainWindowRendersKoreanText)
{
    MessageBoxRecorder boxes;
    const QFont previousFont = QApplication::font();
    QApplication::setFont(CPWBApp::ProgramFont());
    const QFontInfo used(QApplication::font());
    EXPECT_EQ(used.family(), QStringLiteral("NanumGothic"));
    const QFontMetrics metrics(QApplication::font());
    for (const char32_t glyph : {U'페', U'니', U'웰', U'수', U'입', U'원'})
        EXPECT_TRUE(metrics.inFontUcs4(glyph)) << static_cast<unsigned>(glyph);

    const UserBook alice = MakeAlice();
    // A few more days of an ordinary month.
    const int living = master_data::Major(ItemKind::Expense, QStringLiteral("생활"));
    const int groceries = master_data::Minor(living, ItemKind::Expense, QStringLiteral("장보기"));
    const int transport = master_data::Minor(living, ItemKind::Expense, QStringLiteral("교통비"));
    const int cafe = master_data::Minor(living, ItemKind::Expense, QStringLiteral("커피"));
    const int savings = master_data::Account(master_data::Kind(QStringLiteral("저축"), AccType::BankAccount, 3), QStringLiteral("적금"), 5000000);
    Book(3, TransType::Expense, groceries, 68500, alice.secondAccount, -1, 2, QStringLiteral("마트"));
    Book(5, TransType::Expense, transport, 55000, alice.firstAccount, -1, 7, QStringLiteral("교통카드 충전"));
    Book(8, TransType::Expense, cafe, 4800, alice.secondAccount, -1, 2, QStringLiteral("아메리카노"));
    Book(11, TransType::Transfer, -1, 500000, alice.firstAccount, savings, 5, QStringLiteral("적금 이체"));
    Book(15, TransType::Expense, groceries, 32400, alice.secondAccount, -1, 2, QStringLiteral("시장"));
    Book(15, TransType::Expense, cafe, 5500, alice.firstAccount, -1, 2, QStringLiteral("라떼"));
    Book(15, TransType::Income, -1, 120000, -1, alice.firstAccount, 0, QStringLiteral("중고거래"));
    CIniSection(QStringLiteral("LastPos")).WriteInt(QStringLiteral("iLastPanel"), CChildView::PanelCalendar);
    CIniSection(QStringLiteral("LastPos")).WriteString(QStringLiteral("rcPos"), QStringLiteral("0,0,1100,720"));
    app.loginStep = [&] { return OpenUserDB(alice.id, alice.password); };
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(QTest::qWaitFor([&] { return TimersSettled(Frame()) && View().CurrentIndex() == CChildView::PanelCalendar; }));
    QCoreApplication::processEvents();

    const QImage picture = Frame().grab().toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), Frame().size() * picture.devicePixelRatio());
    const QString target = qEnvironmentVariable("PW_SCREENSHOT");
    if (!target.isEmpty()) {
        EXPECT_TRUE(picture.save(target, "PNG")) << target.toStdString();
    }
    Frame().close();
    QCoreApplication::processEvents();
    app.ExitInstance();
    QApplication::setFont(previousFont);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char('\n')).toStdString();
}
