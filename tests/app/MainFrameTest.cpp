/*
 * Runs the main window and the program's start-up against recording panels, in-memory account data
 * and recorded message boxes, shells and file dialogs. Most tests set hooks on a fixture, let it
 * build the frame, trigger a command and compare what the panels, status bar, ini values and
 * recorders then hold. The hooks have to be in place before the frame is made. Ini values and
 * options are shared state, so they too are written before the step that reads them. Timers and
 * posted messages take effect only while events are processed, which is why many checks wait for a
 * condition instead of looking at once.
 */
#include "app/CChildView.h"
#include "app/CMainFrame.h"
#include "app/CPWBApp.h"
#include "app/CStatusBarCtrlEx.h"
#include "app/ProgramHooks.h"
#include "book/ui/CDlgAutoTrans.h"
#include "book/ItemIndex.h"
#include "controls/CDlgOption.h"
#include "controls/CDlgTest.h"
#include "controls/WebPages.h"
#include "platform/AppPaths.h"
#include "platform/CIniSection.h"
#include "platform/COption.h"
#include "platform/Commands.h"
#include "platform/Messages.h"
#include "security/ui/CDlgChangePass.h"
#include "security/ui/CDlgLogin.h"
#include "store/DataHelpers.h"
#include "store/TransferStore.h"
#include "store/UserDB.h"
#include "tests/store/BookFixture.h"
#include "tests/support/FileDialogRecorder.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ShellRecorder.h"
#include "tests/support/gui/WidgetHelpers.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <map>

namespace {
// A panel that counts what the view asks of it.
class CountingPanel : public CPanel, public ISplitPanel
{
public:
    // The early return keeps creates at the number of real builds, however often the view asks.
    // The page is a child of parent, so Qt deletes it with the parent and the panel keeps only a
    // plain pointer to it.
    void Create(QWidget* parent) override
    {
        if (m_bCreated)
            return;
        CPanel::Create(parent);
        ++creates;
        page = new QWidget(parent);
        page->setGeometry(parent->rect());
        page->installEventFilter(&printWatch);
        page->show();
    }
    // Records the size and leaves the page alone, so the page keeps the geometry it got in Create.
    void Resize(int cx, int cy) override { lastResize = QSize(cx, cy); }
    void Show() override { page->show(); }
    void Hide() override
    {
        ++hides;
        page->hide();
    }
    void Refresh() override { ++refreshes; }
    QWidget* GetWnd() override { return page; }
    void SetPaneWidth(int width) override { paneWidth = width; }

    // An event filter on the page, so it sees the messages sent to the page itself and not those
    // handled by the frame or the view.
    struct PrintWatch : QObject {
        int prints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == PwMessageEvent::EventType()) {
                auto* message = static_cast<PwMessageEvent*>(event);
                // The cast above is valid because the event type was checked first. Among the
                // window messages, just a Command that carries FilePrint is counted.
                if (message->message() == Msg::Command && message->wParam() == Cmd::FilePrint)
                    ++prints;
            }
            // False lets the event go on to the page, so watching changes nothing about its
            // handling.
            return false;
        }
    } printWatch;

    // Null until Create has run. Show, Hide and a test that looks at the page need a panel that
    // was built before.
    QWidget* page = nullptr;
    int creates = 0;
    int refreshes = 0;
    int hides = 0;
    // -1 means that no width has been passed on yet, so it cannot be mistaken for a real one.
    int paneWidth = -1;
    QSize lastResize;
};

// The key becomes the item data of a combo row. The two balance options name an account by this
// key and not by its row.
struct Account {
    qint64 key;
    QString text;
};

// The books of two users as the status bar and the login see them.
struct FakeBooks {
    // Looks up both maps below. A log-in hook that assigns another name here switches the summary
    // and the accounts together.
    QString user = QStringLiteral("alice");
    std::map<QString, QString> summaries{{QStringLiteral("alice"), QStringLiteral("1/1~1/31 수입(100) 지출(50) 고정외지출(10)")},
                                         {QStringLiteral("bob"), QStringLiteral("1/1~1/31 수입(7) 지출(3) 고정외지출(0)")}};
    std::map<QString, QList<Account>> accounts{
        {QStringLiteral("alice"), {{11, QStringLiteral("통장 > 급여통장 (1,000원)")}, {12, QStringLiteral("카드 > 신용 (0원)")}}},
        {QStringLiteral("bob"), {{21, QStringLiteral("현금 > 지갑 (7원)")}}}};
    // Lets a test see that the status bar was read again even when the text comes out the same.
    int summaryReads = 0;

    // The callbacks keep a pointer to this object, so it must stay where it is for as long as the
    // source is in use. They look up user at each call, and a name without an entry gives an empty
    // summary and no accounts.
    StatusSource Source()
    {
        StatusSource source;
        source.periodSummary = [this] {
            ++summaryReads;
            return summaries[user];
        };
        source.fillAccountCombos = [this](IComboControl& first, IComboControl& second) {
            for (const Account& account : accounts[user]) {
                // AddString returns the row it filled, and the key is attached to that row. Both
                // combos get the same accounts in the same order.
                first.SetItemData(first.AddString(account.text), account.key);
                second.SetItemData(second.AddString(account.text), account.key);
            }
        };
        return source;
    }
};

// A frame over counting panels and the fake books, created and not yet shown.
struct FrameFixture {
    FakeBooks books;
    // Borrowed pointers, filled as the panels are made. The panels are handed over in makePanel,
    // so these are good only while the frame lives.
    std::array<CountingPanel*, CChildView::PanelCount> panels{};
    FrameHooks hooks;
    // Declared last so that it is destroyed first, while the books and hooks its callbacks lead to
    // still exist.
    std::unique_ptr<CMainFrame> frame;

    // The lambdas capture this, so a fixture must not be copied or moved once it is built.
    FrameFixture()
    {
        // Asks for the name at each call, which is how the window title can follow a change of
        // user.
        hooks.currentUser = [this] { return books.user; };
        hooks.status = books.Source();
        hooks.makePanel = [this](int index) {
            auto panel = std::make_unique<CountingPanel>();
            // The raw pointer has to be noted before the return moves the ownership out.
            panels[static_cast<size_t>(index)] = panel.get();
            return panel;
        };
    }

    // Builds the frame from the hooks as they stand now, so a test changes them before this call.
    // The frame is left hidden, and its start-up timers have had no events to run in when this
    // returns.
    CMainFrame& Make()
    {
        frame = std::make_unique<CMainFrame>(hooks);
        // EXPECT and not ASSERT, because the fatal form returns without a value and cannot be used
        // in a function that returns a reference.
        EXPECT_TRUE(frame->Create());
        frame->resize(900, 600);
        return *frame;
    }

    // Needs a frame, so it can be called after Make or after a test has set the frame itself. The
    // same holds for Summary.
    CChildView& View() { return *frame->View(); }
    QString Summary() { return frame->StatusBarEx()->SummaryText(); }
};

// Processes events while it waits, so timers fire and posted messages arrive in here. It returns
// as soon as done is true, and false once ms milliseconds have passed without that.
bool WaitFor(const std::function<bool()>& done, int ms = 2000)
{
    return QTest::qWaitFor(done, ms);
}

// The frame's one-shot timers after creation and after a re-login.
bool StartTimersIdle(const CMainFrame& frame)
{
    return TimersIdle(frame, {"lastPanelTimer", "dueSchedulesTimer"});
}

// Returns the captions of all pressed buttons in toolbar order. Comparing the whole list also
// catches a second button that stayed pressed, which a look at the expected one would miss.
QStringList CheckedCommands(const CMainFrame& frame)
{
    QStringList checked;
    const QList<QAction*> actions = frame.PanelToolBar()->actions();
    for (const QAction* action : actions) {
        if (action->isChecked())
            checked << action->text();
    }
    return checked;
}
}

// Compares captions and command numbers as whole lists, so a button that is added, dropped or
// moved fails here. The first button, for example, must read 항목설정 and carry 32775 as its data.
TEST(MainFrame, ToolbarAndMenuCarryEveryCommand)
{
    FrameFixture fixture;
    CMainFrame& frame = fixture.Make();
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("페니웰 1.2.0 - alice"));

    QStringList captions;
    QList<int> commands;
    for (const QAction* action : frame.PanelToolBar()->actions()) {
        captions << action->text();
        commands << action->data().toInt();
        EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
        // The loop holds const actions while widgetForAction takes a non-const pointer. The cast
        // is for that signature alone, as nothing is changed through it.
        auto* button = qobject_cast<QToolButton*>(frame.PanelToolBar()->widgetForAction(const_cast<QAction*>(action)));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    }
    EXPECT_EQ(captions, (QStringList{QStringLiteral("항목설정"), QStringLiteral("자산코드설정"), QStringLiteral("자산,계정설정"),
                                     QStringLiteral("가계부쓰기(달력)"), QStringLiteral("가계부쓰기(그리드)"), QStringLiteral("예산,결산"),
                                     QStringLiteral("리포트,차트"), QStringLiteral("옵션"), QStringLiteral("계산기"),
                                     QStringLiteral("피드백")}));
    EXPECT_EQ(commands, (QList<int>{32775, 32777, 32781, 32774, 32785, 32795, 32791, 32787, 32820, 32793}));

    QStringList menus;
    // Flattens the menu bar into one list: a menu's title, then its items as number and text, with
    // "-" for a separator. Position, grouping and number are then checked in one comparison.
    for (const QAction* menu : frame.menuBar()->actions()) {
        menus << menu->text();
        for (const QAction* item : menu->menu()->actions())
            menus << (item->isSeparator() ? QStringLiteral("-") : QStringLiteral("%1 %2").arg(item->data().toInt()).arg(item->text()));
    }
    EXPECT_EQ(menus, (QStringList{QStringLiteral("부가기능(&F)"), QStringLiteral("32779 비밀번호 변경"), QStringLiteral("32797 나의 기념일 입력"),
                                  QStringLiteral("32803 메모 관리"), QStringLiteral("-"), QStringLiteral("32806 항목 내보내기"),
                                  QStringLiteral("32807 항목 가져오기"), QStringLiteral("-"), QStringLiteral("32809 예약 거래 관리"),
                                  QStringLiteral("32813 할부 거래 내역"), QStringLiteral("32811 보안카드 관리"), QStringLiteral("-"),
                                  QStringLiteral("32815 로그아웃"), QStringLiteral("57665 페니웰 종료"), QStringLiteral("도움말(&H)"),
                                  QStringLiteral("32801 페니웰 온라인 도움말"), QStringLiteral("32817 페니웰 개발 내역 보기"),
                                  QStringLiteral("57664 페니웰이란?")}));
    EXPECT_EQ(frame.CommandAction(Cmd::SqlConsole)->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_T));
    EXPECT_TRUE(CheckedCommands(frame).isEmpty()) << "no panel is shown yet";

    // Qt bounds a resize by the widget's minimum size, so asking for a small window shows whether
    // the frame set one.
    frame.resize(300, 200);
    EXPECT_GE(frame.width(), CMainFrame::kMinWidth);
    EXPECT_GE(frame.height(), CMainFrame::kMinHeight);
}

// Follows the counters of the panels through first show, repeated show and return. A first show
// counts as a build and not as a refresh, a return counts as a refresh and not as a build.
TEST(MainFrame, PanelsAreBuiltOnFirstShowAndReloadedWhenShownAgain)
{
    FrameFixture fixture;
    CMainFrame& frame = fixture.Make();
    frame.show();
    // Let the start-up timers run first (they show the last panel, 0 by default), so a slow
    // machine cannot have them fire in the middle of the checks below.
    EXPECT_TRUE(WaitFor([&] { return fixture.View().CurrentIndex() == 0; }));
    ASSERT_TRUE(WaitFor([&] { return StartTimersIdle(frame); }, 5000));

    // Every panel the toolbar reaches, in toolbar order.
    const std::vector<std::pair<int, int>> buttons{{32775, 0}, {32777, 2}, {32781, 3}, {32774, 1}, {32785, 4}, {32795, 7}, {32791, 5}};
    // Panel 0 is already current when the walk starts, so its button changes nothing. The other
    // six panels are built here one after another, and after each step just the button of the
    // current panel is pressed.
    for (const auto& [command, index] : buttons) {
        frame.CommandAction(command)->trigger();
        EXPECT_EQ(fixture.View().CurrentIndex(), index);
        EXPECT_EQ(CheckedCommands(frame), QStringList{frame.CommandAction(command)->text()});
    }
    for (const auto& [command, index] : buttons) {
        const CountingPanel& panel = *fixture.panels[static_cast<size_t>(index)];
        EXPECT_EQ(panel.creates, 1) << index;
        EXPECT_EQ(panel.refreshes, 0) << index;
        // The walk ended with 32791, which is panel 5, so that page alone may still be visible.
        EXPECT_EQ(panel.page->isVisible(), index == 5) << index;
    }

    // The current panel again: nothing; away and back: reloaded once.
    CountingPanel& report = *fixture.panels[5];
    frame.CommandAction(32791)->trigger();
    EXPECT_EQ(report.refreshes, 0);
    EXPECT_EQ(report.hides, 0);
    // Going to panel 0 hides the report once, and coming back reloads it once: hides 1, refreshes
    // 1, and creates still at 1.
    frame.CommandAction(32775)->trigger();
    frame.CommandAction(32791)->trigger();
    EXPECT_EQ(report.creates, 1);
    EXPECT_EQ(report.refreshes, 1);
    EXPECT_EQ(report.hides, 1);

    // No such panel: the current one stays.
    EXPECT_FALSE(fixture.View().ShowPanel(8));
    // Both ends of the index range are refused with false, before anything happens to the panel on
    // show.
    EXPECT_FALSE(fixture.View().ShowPanel(-1));
    EXPECT_EQ(fixture.View().CurrentIndex(), 5);

    // The accounts panel as posted by the entry dialog; the print command to the current page.
    PostPwMessage(MainFrameObject(), Msg::Command, Cmd::PanelAccount);
    // Messages of equal priority arrive in the order they were posted. The accounts panel is
    // therefore current when the print command comes, and its page gets the command while the
    // report's page does not.
    PostPwMessage(MainFrameObject(), Msg::Command, Cmd::FilePrint);
    EXPECT_TRUE(WaitFor([&] { return fixture.panels[3]->printWatch.prints == 1; }));
    EXPECT_EQ(fixture.View().CurrentIndex(), 3);
    EXPECT_EQ(report.printWatch.prints, 0);

    PostPwMessage(MainFrameObject(), Msg::RefreshPanel);
    // The first refresh came from returning to the accounts panel, which the walk had already
    // built. The second one is the answer to this message.
    EXPECT_TRUE(WaitFor([&] { return fixture.panels[3]->refreshes == 2; }));
}

// Works with the program's own panels and looks at how their pages sit in the view: as children
// that fill it, follow its size and survive being hidden.
TEST(MainFrame, StandardPanelsCoverTheView)
{
    // The accounts page reads the book it shows.
    ASSERT_TRUE(book_fixture::CreateBook(book_fixture::BookPath()));
    // Declared before the frame and so destroyed after it. The book stays open while the pages are
    // torn down and is closed even when an ASSERT leaves the test early.
    struct CloseBook {
        ~CloseBook() { g_db.Close(); }
    } closeBook;
    // Default hooks hold no makePanel, so the frame supplies the standard panels.
    CMainFrame frame{FrameHooks{}};
    ASSERT_TRUE(frame.Create());
    frame.resize(800, 600);
    frame.show();
    CChildView& view = *frame.View();
    EXPECT_EQ(view.Panel(0)->GetWnd(), nullptr) << "built on first show only";

    ASSERT_TRUE(view.ShowPanel(CChildView::PanelAccount));
    QWidget* page = view.Panel(CChildView::PanelAccount)->GetWnd();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isWindow());
    EXPECT_EQ(page->geometry(), view.contentsRect());

    frame.resize(1000, 700);
    // The new size may reach the page only with later events, hence the wait.
    EXPECT_TRUE(WaitFor([&] { return page->geometry() == view.contentsRect(); }));

    ASSERT_TRUE(view.ShowPanel(CChildView::PanelReport));
    EXPECT_FALSE(page->isVisible());
    ASSERT_TRUE(view.ShowPanel(CChildView::PanelAccount));
    // The same pointer as before shows that the page was hidden and shown again, not built a
    // second time.
    EXPECT_EQ(view.Panel(CChildView::PanelAccount)->GetWnd(), page);
    EXPECT_TRUE(page->isVisible());

    ASSERT_TRUE(view.ShowPanel(CChildView::PanelFeedback));
    QWidget* feedback = view.Panel(CChildView::PanelFeedback)->GetWnd();
    EXPECT_EQ(feedback->objectName(), QStringLiteral("feedbackPage"));
    // Escape closes an ordinary QDialog, so a page made from a dialog would vanish from the view
    // if it kept that behaviour.
    QTest::keyClick(feedback, Qt::Key_Escape);
    EXPECT_TRUE(feedback->isVisible()) << "a page never closes itself";
}

// Each round writes a saved panel number, builds a new frame and lets both start-up timers run. No
// saved number leads to panel 0, 3 and 6 to the panel of that number, and -1 and 8 to no panel and
// no pressed button.
TEST(MainFrame, TimersShowTheLastPanelAndOfferDueSchedules)
{
    struct Case {
        const char* name;
        QString saved; // empty: no value in the ini
        int shown;
        QString checked;
    };
    const Case cases[] = {
        {"missing", QString(), 0, QStringLiteral("항목설정")},
        {"accounts", QStringLiteral("3"), 3, QStringLiteral("자산,계정설정")},
        {"feedback", QStringLiteral("6"), 6, QStringLiteral("피드백")},
        {"none", QStringLiteral("-1"), -1, QString()},
        {"beyond", QStringLiteral("8"), -1, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing in the loop clears the value again, so the case without one has to stay first.
        // Further down it would read the number of the case before it.
        if (!c.saved.isEmpty())
            CIniSection(QStringLiteral("LastPos")).WriteString(QStringLiteral("iLastPanel"), c.saved);
        FrameFixture fixture;
        int offers = 0;
        // Answers true at the first call only and counts the calls, so a timer that fired twice
        // would show as offers being 2.
        fixture.hooks.offerDueSchedules = [&] { return ++offers == 1; };
        CMainFrame& frame = fixture.Make();
        EXPECT_EQ(fixture.View().CurrentIndex(), -1) << "not before the timer";
        // The due schedules come after the last panel. Once they have been offered the panel must
        // already be on show, so the next checks need no wait of their own.
        EXPECT_TRUE(WaitFor([&] { return offers == 1; }));
        EXPECT_EQ(fixture.View().CurrentIndex(), c.shown);
        EXPECT_EQ(CheckedCommands(frame), c.checked.isEmpty() ? QStringList() : QStringList{c.checked});
        if (c.shown >= 0) {
            // The first show only builds the page, so this one refresh belongs to the step after
            // the due schedules were offered.
            EXPECT_EQ(fixture.panels[static_cast<size_t>(c.shown)]->refreshes, 1) << "refreshed after the due schedules";
        }
        if (c.shown == 0) {
            EXPECT_TRUE(StartTimersIdle(frame)) << "each timer runs once";
            // Gives a second firing the chance to happen before the count is looked at again.
            EXPECT_TRUE(ProcessPostedEvents());
            EXPECT_EQ(offers, 1) << "each timer runs once";
        }
    }
}

// A window too narrow for the whole summary shows its beginning, then "…".
TEST(MainFrame, StatusBarSummaryIsCutAtItsEnd)
{
    // One text is shown in two widths. At 1400 it fits and must come back unchanged, at 600 it
    // must be cut at its end.
    const QString summary = QStringLiteral("12/1~12/31 수입(3,200,000) 지출(1,234,567) 고정외지출(987,654)");
    StatusSource source;
    source.periodSummary = [&] { return summary; };
    // The bar stands alone here, with a summary and no callback for the accounts.
    CStatusBarCtrlEx bar(source);
    bar.resize(1400, 24);
    bar.show();
    QApplication::processEvents();
    EXPECT_EQ(bar.ShownSummary(), summary);

    bar.resize(600, 24);
    QApplication::processEvents();
    const QString shown = bar.ShownSummary();
    // U+2026 is the single character "…". ASSERT, because the next line removes one character and
    // compares the rest, which makes sense only if that character is the mark.
    ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(summary.startsWith(shown.chopped(1))) << shown.toStdString();
    // Four characters are at least three of the summary plus the mark, so a field squeezed down to
    // the mark alone fails.
    EXPECT_GE(shown.size(), 4) << "the field keeps some width in the narrowest main window";
}

// A balance ends its combo's text: a long account widens its combo, and the summary stays whole.
TEST(MainFrame, StatusBarBalancesShowWhole)
{
    const QString summary = QStringLiteral("12/1~12/31 수입(3,200,000) 지출(1,234,567) 고정외지출(987,654)");
    const QString account = QStringLiteral("증권 > 연금저축펀드 장기투자 계좌 (123,456,789,012원)");
    StatusSource source;
    source.periodSummary = [&] { return summary; };
    // The rows get no keys here, so no option could select one. The test picks the long account by
    // its row instead.
    source.fillAccountCombos = [&](IComboControl& first, IComboControl& second) {
        first.AddString(account);
        second.AddString(QStringLiteral("통장 > 급여 (1원)"));
    };
    CStatusBarCtrlEx bar(source);
    bar.resize(1400, 24);
    bar.show();
    QComboBox* combo = bar.FirstCombo();
    combo->setCurrentIndex(0);
    QApplication::processEvents();
    ASSERT_EQ(combo->currentText(), account);
    QStyleOptionComboBox option;
    option.initFrom(combo);
    // The combo's own width also holds its frame and arrow. The style is asked for the part left
    // to the text, and that part has to be as wide as the whole account text in the combo's font.
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    EXPECT_GE(field.width(), combo->fontMetrics().horizontalAdvance(account));
    // 250 is the width of a balance combo that has no long account. Only the first combo holds
    // one, so the second must stay at this width.
    EXPECT_EQ(bar.SecondCombo()->width(), 250) << "short accounts keep the combo's width";
    EXPECT_EQ(bar.ShownSummary(), summary);
}

// In the main window at its default width the summary stays whole: the balance lists keep their
// own width and widen to long accounts only into the room the summary leaves.
TEST(MainFrame, StatusBarSummaryStaysWholeAtTheDefaultWidth)
{
    FrameFixture fixture;
    const QString alice = QStringLiteral("alice");
    const QString summary = QStringLiteral("12/1~12/31 수입(3,200,000) 지출(1,234,567) 고정외지출(987,654)");
    fixture.books.summaries[alice] = summary;
    fixture.books.accounts[alice] = {{11, QStringLiteral("증권 > 연금저축펀드 장기투자 계좌 (123,456,789,012원)")},
                                     {12, QStringLiteral("통장 > 급여통장 생활비 자동이체 (12,345,678원)")}};
    // The keys match the two accounts above. The options are set before the frame exists, so its
    // first fill of the combos can already select them.
    g_optJango1.SetInt(11);
    g_optJango2.SetInt(12);
    // Does without Make, which would resize the window to 900 by 600. The width under test is the
    // one the frame gives itself.
    fixture.frame = std::make_unique<CMainFrame>(fixture.hooks);
    CMainFrame& frame = *fixture.frame;
    ASSERT_TRUE(frame.Create());
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    ASSERT_EQ(frame.width(), 1024) << "the default width";

    CStatusBarCtrlEx& bar = *frame.StatusBarEx();
    const QWidget& field = *Child<QWidget>(bar, QStringLiteral("summaryText"));
    EXPECT_TRUE(WaitFor([&] { return bar.ShownSummary() == summary; })) << bar.ShownSummary().toStdString();
    for (const QComboBox* combo : {bar.FirstCombo(), bar.SecondCombo()}) {
        EXPECT_GE(combo->width(), 250);
        // QRect::right is left plus width minus 1, so a combo that directly follows the field
        // starts one pixel beyond it and passes.
        EXPECT_GE(combo->x(), field.geometry().right()) << "the lists lie beside the summary";
    }
    // 500 is twice the usual 250, so the sum is greater only if at least one of the two combos has
    // grown.
    EXPECT_GT(bar.FirstCombo()->width() + bar.SecondCombo()->width(), 500) << "the lists widen into what is left";
    EXPECT_LE(bar.SecondCombo()->geometry().right(), bar.width());
}

// Checks the status bar after two notices of changed data. The second notice leaves the summary
// text as it is and changes the selection in the combos.
TEST(MainFrame, DataChangedRefreshesTheStatusBar)
{
    FrameFixture fixture;
    CMainFrame& frame = fixture.Make();
    CStatusBarCtrlEx& bar = *frame.StatusBarEx();
    EXPECT_EQ(fixture.Summary(), QStringLiteral("1/1~1/31 수입(100) 지출(50) 고정외지출(10)"));
    EXPECT_EQ(bar.FirstCombo()->count(), 2);
    EXPECT_EQ(bar.FirstCombo()->currentIndex(), -1) << "no account chosen in the options";
    EXPECT_EQ(bar.SecondCombo()->currentIndex(), -1);

    // The keys are set the other way round from the rows: the first combo must show key 12, which
    // is row 1, and the second key 11, which is row 0. A bar that took the option for a row number
    // would fail.
    g_optJango1.SetInt(12);
    g_optJango2.SetInt(11);
    fixture.books.summaries[QStringLiteral("alice")] = QStringLiteral("1/1~1/31 수입(200) 지출(50) 고정외지출(10)");
    NotifyDataChanged();
    EXPECT_TRUE(WaitFor([&] { return fixture.Summary().contains(QStringLiteral("수입(200)")); }));
    EXPECT_EQ(bar.FirstCombo()->currentText(), QStringLiteral("카드 > 신용 (0원)"));
    EXPECT_EQ(bar.SecondCombo()->currentText(), QStringLiteral("통장 > 급여통장 (1,000원)"));

    // A hand-made choice is forgotten; an account that is gone leaves its combo empty.
    bar.FirstCombo()->setCurrentIndex(0);
    // Takes out key 12, the account the first combo is set to. Key 11 stays in row 0 for the
    // second one.
    fixture.books.accounts[QStringLiteral("alice")].removeLast();
    const int reads = fixture.books.summaryReads;
    PostPwMessage(MainFrameObject(), Msg::DataChanged);
    // The summary text has not changed, so the count of reads is the sign that the bar was filled
    // again. One message must cause one read.
    EXPECT_TRUE(WaitFor([&] { return fixture.books.summaryReads == reads + 1; }));
    EXPECT_EQ(bar.FirstCombo()->count(), 1);
    // Row 0 was picked by hand, but refilling goes by the option, and its key 12 is no longer in
    // the list.
    EXPECT_EQ(bar.FirstCombo()->currentIndex(), -1);
    EXPECT_EQ(bar.SecondCombo()->currentIndex(), 0);
}

// Goes through two log-outs. The first checks that nothing of alice is left on screen while the
// log-in runs and that bob then gets the same panel reloaded, the second that the timers start
// again and the completion index is emptied.
TEST(MainFrame, LogoutHidesTheFirstUserAndShowsThePanelToTheNext)
{
    FrameFixture fixture;
    int vaultsClosed = 0, specialDays = 0, indexReloads = 0;
    bool panelHiddenDuringLogin = false;
    fixture.hooks.closeVaults = [&] { ++vaultsClosed; };
    fixture.hooks.loadSpecialDays = [&] { ++specialDays; };
    fixture.hooks.reloadItemIndex = [&] { ++indexReloads; };
    int indexClears = 0;
    fixture.hooks.clearItemIndex = [&] { ++indexClears; };
    // Runs inside the log-out command, after the first user has been cleared away and before
    // anything is shown to the next. That state exists at no other time, so it is captured here
    // and checked later.
    fixture.hooks.relogin = [&] {
        // Meant for the first log-out. At the second one vaultsClosed is already 2, so the flag
        // turns false, but it is no longer looked at.
        panelHiddenDuringLogin = !fixture.panels[3]->page->isVisible() && vaultsClosed == 1
            && fixture.Summary().isEmpty() && fixture.frame->StatusBarEx()->FirstCombo()->count() == 0
            && fixture.frame->StatusBarEx()->SecondCombo()->count() == 0;
        // Has to change before the hook returns, because the frame asks for the title, summary and
        // accounts of the new user afterwards.
        fixture.books.user = QStringLiteral("bob");
        return true;
    };
    CIniSection(QStringLiteral("LastPos")).WriteInt(QStringLiteral("iLastPanel"), 3);
    CMainFrame& frame = fixture.Make();
    frame.show();
    // Once the frame is up the index has been loaded one time, which is why the log-out below
    // brings the count to 2.
    EXPECT_EQ(indexReloads, 1);
    ASSERT_TRUE(WaitFor([&] { return fixture.View().CurrentIndex() == 3; }));
    CountingPanel& accounts = *fixture.panels[3];

    frame.CommandAction(Cmd::Logout)->trigger();
    EXPECT_TRUE(panelHiddenDuringLogin);
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("페니웰 1.2.0 - bob"));
    EXPECT_EQ(fixture.Summary(), QStringLiteral("1/1~1/31 수입(7) 지출(3) 고정외지출(0)"));
    EXPECT_EQ(frame.StatusBarEx()->FirstCombo()->itemText(0), QStringLiteral("현금 > 지갑 (7원)"));
    EXPECT_EQ(frame.StatusBarEx()->FirstCombo()->count(), 1);
    // The frame loaded none while it was made, so this one load belongs to the log-in that
    // followed the log-out.
    EXPECT_EQ(specialDays, 1);
    EXPECT_EQ(indexReloads, 2);
    EXPECT_EQ(indexClears, 0);
    // The panel was built for alice and is kept. One refresh replaces its contents for bob,
    // without a second build.
    EXPECT_EQ(accounts.refreshes, 1);
    EXPECT_TRUE(accounts.page->isVisible());
    EXPECT_EQ(fixture.View().CurrentIndex(), 3);
    EXPECT_EQ(CheckedCommands(frame), QStringList{QStringLiteral("자산,계정설정")});

    // The timers run again for the new user: the last panel of the last close is shown. With
    // the completion off the previous user's index is emptied, not rebuilt.
    CIniSection(QStringLiteral("LastPos")).WriteInt(QStringLiteral("iLastPanel"), 1);
    // From here on the index may not be rebuilt: indexReloads has to stay at 2 while indexClears
    // goes from 0 to 1.
    g_optUseItemAutocomp.SetInt(0);
    frame.CommandAction(Cmd::Logout)->trigger();
    EXPECT_TRUE(WaitFor([&] { return fixture.View().CurrentIndex() == 1; }));
    EXPECT_EQ(indexReloads, 2);
    EXPECT_EQ(indexClears, 1);
}

// A log-in that is given up after a log-out must end like an ordinary close: the signal is sent,
// the window is hidden, the last panel is saved and both timers are stopped.
TEST(MainFrame, CancelledLoginAfterLogoutClosesTheProgram)
{
    FrameFixture fixture;
    g_optUseItemAutocomp.SetInt(0);
    int indexReloads = 0, indexCleared = 0;
    fixture.hooks.reloadItemIndex = [&] { ++indexReloads; };
    fixture.hooks.clearItemIndex = [&] { ++indexCleared; };
    fixture.hooks.relogin = [] { return false; };
    CMainFrame& frame = fixture.Make();
    bool closed = false;
    QObject::connect(&frame, &CMainFrame::closed, &frame, [&] { closed = true; });
    frame.show();
    // Shown directly and without a wait, so the start-up timers have not yet had their turn when
    // the log-out comes. The close has to deal with them while they are pending.
    fixture.View().ShowPanel(CChildView::PanelReport);

    frame.CommandAction(Cmd::Logout)->trigger();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(frame.isVisible());
    EXPECT_EQ(indexReloads, 0) << "completion is off";
    EXPECT_EQ(indexCleared, 1);
    // The default of -9 is no panel number and would show that nothing was written. 5 is the
    // report panel that was current at the log-out.
    EXPECT_EQ(CIniSection(QStringLiteral("LastPos")).GetInt(QStringLiteral("iLastPanel"), -9), 5);
    EXPECT_TRUE(StartTimersIdle(frame)) << "no timer left to run after the close";
    EXPECT_TRUE(ProcessPostedEvents());
    EXPECT_EQ(fixture.View().CurrentIndex(), 5) << "no timer runs after the close";
}

// Three starts in a row share one ini section, each in its own block so that a frame is gone
// before the next one is made. What one close saves, the next start has to restore.
TEST(MainFrame, ClosingSavesThePlacementAndTheNextStartRestoresIt)
{
    CIniSection lastPos(QStringLiteral("LastPos"));
    {
        FrameFixture fixture;
        CMainFrame& frame = fixture.Make();
        frame.show();
        frame.setGeometry(60, 70, 700, 500);
        frame.close();
        EXPECT_EQ(lastPos.GetInt(QStringLiteral("bZoomed"), -1), 0);
        // The rectangle is saved as left, top, right, bottom: 60 + 700 gives 760 and 70 + 500
        // gives 570.
        EXPECT_EQ(lastPos.GetString(QStringLiteral("rcPos")), QStringLiteral("60,70,760,570"));
        EXPECT_EQ(lastPos.GetString(QStringLiteral("iLastPanel")), QString()) << "no panel was shown";
    }
    {
        FrameFixture fixture;
        CMainFrame& frame = fixture.Make();
        // Turns 60,70,760,570 back into a window of 700 by 500 at the same place.
        frame.ShowWithSavedPlacement();
        EXPECT_EQ(frame.geometry(), QRect(60, 70, 700, 500));
        EXPECT_FALSE(frame.isMaximized());
        fixture.View().ShowPanel(CChildView::PanelBudget);
        frame.showMaximized();
        frame.close();
        EXPECT_EQ(lastPos.GetInt(QStringLiteral("bZoomed"), -1), 1);
        EXPECT_EQ(lastPos.GetInt(QStringLiteral("iLastPanel"), -1), 7);
        // Closing hides the current panel once, and that is the panel's chance to store its state.
        // The pages the window does not show are not concerned.
        EXPECT_EQ(fixture.panels[7]->hides, 1) << "the panel saves what it must";
    }
    {
        FrameFixture fixture;
        CMainFrame& frame = fixture.Make();
        frame.ShowWithSavedPlacement();
        // Only bZoomed can bring this about, since this run does nothing but load what the one
        // before it saved.
        EXPECT_TRUE(frame.isMaximized());
    }
    // A rectangle on no screen, or no rectangle: the window keeps its own place.
    for (const QString& saved : {QStringLiteral("-5000,-5000,-4000,-4200"), QStringLiteral("1,2,3")}) {
        // The run before left 1 here, which would open the window maximized and hide what becomes
        // of the rectangle.
        lastPos.WriteInt(QStringLiteral("bZoomed"), 0);
        // The first value has four numbers but lies off the screens, the second has three numbers
        // instead of four. Both must leave the frame with the size it had.
        lastPos.WriteString(QStringLiteral("rcPos"), saved);
        FrameFixture fixture;
        CMainFrame& frame = fixture.Make();
        const QSize own = frame.size();
        frame.ShowWithSavedPlacement();
        EXPECT_EQ(frame.size(), own) << saved.toStdString();
        EXPECT_TRUE(frame.geometry().intersects(frame.screen()->availableGeometry())) << saved.toStdString();
    }
}

// Triggers the help, feedback, history and calculator commands and compares what reached the
// recorded shell, in the order of the calls.
TEST(MainFrame, ToolCommandsOpenTheirProgramsAndPages)
{
    MessageBoxRecorder boxes;
    ShellRecorder shell;
    FrameFixture fixture;
    bool online = true;
    // Reads the variable at each call, so clearing it between two triggers sends the second help
    // request to the local page.
    fixture.hooks.isOnline = [&] { return online; };
    CMainFrame& frame = fixture.Make();

    frame.CommandAction(Cmd::HelpOnline)->trigger();
    online = false;
    frame.CommandAction(Cmd::HelpOnline)->trigger();
    frame.CommandAction(Cmd::Feedback)->trigger();
    frame.CommandAction(Cmd::UpdateHistory)->trigger();
    EXPECT_EQ(shell.urls, (QStringList{OnlineHelpUrl().toString(), LocalHelpUrl().toString(), FeedbackUrl().toString(),
                                       QUrl::fromLocalFile(ProgramFolder() + QStringLiteral("/VIRuravo.log")).toString()}));
    EXPECT_TRUE(FeedbackUrl().toString().startsWith(QStringLiteral("https://")));
    EXPECT_EQ(fixture.View().CurrentIndex(), -1) << "the feedback button opens the browser, not the panel";
    EXPECT_TRUE(CheckedCommands(frame).isEmpty());

    // The calculator beside the program; a file that cannot run is passed over for the first one
    // on the search path, in the order of the known calculators.
    shell.installed = QStringList{QStringLiteral("galculator"), QStringLiteral("kcalc")};
    const QString own = ProgramFolder() + QStringLiteral("/Calculator");
    {
        // Opening it for writing creates an empty file that may not be executed, so it is there
        // but cannot run.
        QFile file(own);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QStringList kcalc{QStringLiteral("/usr/bin/kcalc")};
    frame.CommandAction(Cmd::Calculator)->trigger();
    EXPECT_EQ(shell.programs, kcalc);
    shell.programs.clear();
    // With the execute permission the same file now comes before the programs on the search path.
    QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    frame.CommandAction(Cmd::Calculator)->trigger();
    EXPECT_EQ(shell.programs, QStringList{own});
    shell.programs.clear();
    // Switches off the calculator beside the program. It is still there and executable, but kcalc
    // is taken again.
    CIniSection(QStringLiteral("Main")).WriteInt(QStringLiteral("bMyCalc"), 0);
    frame.CommandAction(Cmd::Calculator)->trigger();
    EXPECT_EQ(shell.programs, kcalc);
    // A file left behind would be found by the next test, which needs a folder without a
    // calculator.
    QFile::remove(own);
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// Two ways to fail lead to the same message: nothing is found, or what was found does not start.
TEST(MainFrame, TheCalculatorButtonSaysWhenThereIsNone)
{
    MessageBoxRecorder boxes;
    ShellRecorder shell;
    FrameFixture fixture;
    CMainFrame& frame = fixture.Make();
    const QString none = QStringLiteral("계산기 프로그램을 찾지 못했습니다.");

    // Neither beside the program nor on the search path.
    frame.CommandAction(Cmd::Calculator)->trigger();
    EXPECT_TRUE(shell.programs.isEmpty());
    EXPECT_EQ(boxes.Texts(), QStringList{none});

    // Found, but it does not start.
    shell.installed = QStringList{QStringLiteral("gnome-calculator")};
    // The start is attempted, so its path is recorded, but it is reported as failed. That adds a
    // second message to the one from the first part.
    shell.result = false;
    frame.CommandAction(Cmd::Calculator)->trigger();
    EXPECT_EQ(shell.programs, QStringList{QStringLiteral("/usr/bin/gnome-calculator")});
    EXPECT_EQ(boxes.Texts(), (QStringList{none, none}));
}

// The fixture sets no relogin hook. Without a way to log in again the command must stop before it
// clears anything, and it does so without a message.
TEST(MainFrame, LogoutWithoutALoginChangesNothing)
{
    MessageBoxRecorder boxes;
    FrameFixture fixture;
    CMainFrame& frame = fixture.Make();
    frame.CommandAction(Cmd::Logout)->trigger();
    EXPECT_TRUE(boxes.Texts().isEmpty());
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("페니웰 1.2.0 - alice"));
}

// Cancels the options once and accepts them once, then opens the console in two ways. Each count
// is compared with a value noted just before, because making the frame and showing a panel already
// move the counters.
TEST(MainFrame, OptionsRefreshThePanelAfterOkAndTheConsoleOpens)
{
    // The dialog lists the book's accounts.
    ASSERT_TRUE(book_fixture::CreateBook(book_fixture::BookPath()));
    // Comes before the fixture, so the frame is destroyed while the book is still open.
    struct CloseBook {
        ~CloseBook() { g_db.Close(); }
    } closeBook;
    MessageBoxRecorder boxes;
    FrameFixture fixture;
    int rebuilds = 0;
    fixture.hooks.reloadItemIndex = [&] { ++rebuilds; };
    CMainFrame& frame = fixture.Make();
    frame.CommandAction(Cmd::PanelItem)->trigger();
    const CountingPanel& panel = *fixture.panels[CChildView::PanelItem];
    const int refreshes = panel.refreshes;
    // The frame has already loaded the index by now. From zero, a final count of 1 covers both
    // dialogs: the cancelled one rebuilt nothing and the accepted one did so once.
    rebuilds = 0;

    // Has to be prepared before the trigger, which does not return until the modal dialog is
    // closed.
    WhenModal<CDlgOption>([](CDlgOption& dialog) { dialog.reject(); });
    frame.CommandAction(Cmd::Options)->trigger();
    EXPECT_EQ(panel.refreshes, refreshes);
    // Read after the cancelled dialog and before the accepted one, so only a read caused by the OK
    // can exceed it.
    const int summaryReads = fixture.books.summaryReads;
    WhenModal<CDlgOption>([](CDlgOption& dialog) { ClickButton(dialog, "okButton"); });
    frame.CommandAction(Cmd::Options)->trigger();
    EXPECT_EQ(panel.refreshes, refreshes + 1);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_TRUE(WaitFor([&] { return fixture.books.summaryReads > summaryReads; })) << "the status bar follows the options";

    // The console by its key command, and by help with Ctrl held instead of the help page.
    ShellRecorder shell;
    int consoles = 0;
    for (const int command : {Cmd::SqlConsole, Cmd::HelpOnline}) {
        WhenModal<CDlgTest>([&](CDlgTest& console) {
            ++consoles;
            console.reject();
        });
        // Ctrl has to be down while the command is handled, so the press and the release enclose
        // the trigger. Without the release the key would still count as held afterwards.
        QTest::keyPress(&frame, Qt::Key_Control, Qt::ControlModifier);
        frame.CommandAction(command)->trigger();
        QTest::keyRelease(&frame, Qt::Key_Control);
    }
    EXPECT_EQ(consoles, 2);
    EXPECT_TRUE(shell.urls.isEmpty());
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Last().toStdString();
}

// One dialog class serves both commands. They differ in the caption and in m_bInstalment, and
// neither opens it as the list for today.
TEST(MainFrame, ScheduleCommandsOpenTheirLists)
{
    MessageBoxRecorder boxes;
    FrameFixture fixture;
    CMainFrame& frame = fixture.Make();
    struct Case {
        int command;
        const char* caption;
        bool instalment;
    };
    const Case cases[] = {{Cmd::AutoTrans, "예약 거래 관리", false}, {Cmd::Instalments, "할부 거래 내역", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        bool shown = false;
        // Runs while the dialog is open. The reject at its end is what lets the trigger below
        // return.
        WhenModal<CDlgAutoTrans>([&](CDlgAutoTrans& list) {
            shown = true;
            EXPECT_EQ(list.windowTitle(), QString::fromUtf8(c.caption));
            EXPECT_FALSE(list.m_bTodayInput);
            EXPECT_EQ(list.m_bInstalment, c.instalment);
            list.reject();
        });
        frame.CommandAction(c.command)->trigger();
        // Without this flag a command that opened nothing would pass, because the checks inside
        // the callback would not have run.
        EXPECT_TRUE(shown);
    }
    // Without a book the lists cannot be read, and say so.
    EXPECT_EQ(boxes.Texts(), QStringList(2, QStringLiteral("예약 거래를 읽지 못했습니다.")));
}

// Shows that export asks for a file to save and import for one to open, and that neither still
// answers with the notice for a function that is not ready.
TEST(MainFrame, CategoryCodeCommandsAskForTheirFile)
{
    MessageBoxRecorder boxes;
    // A question asked ahead of the file dialog is answered with OK, so it does not end the
    // command too early.
    boxes.SetDefaultAnswer(Mb::IdOk);
    FileDialogRecorder files;
    // An empty path is the answer of a cancelled file dialog. There is one for each of the two
    // commands, so no file is chosen.
    files.QueueAnswer(QString());
    files.QueueAnswer(QString());
    FrameFixture fixture;
    CMainFrame& frame = fixture.Make();
    frame.CommandAction(Cmd::ExportItems)->trigger();
    frame.CommandAction(Cmd::ImportItems)->trigger();
    // ASSERT, because the lines below index into the list.
    ASSERT_EQ(files.requests.size(), 2);
    EXPECT_EQ(files.requests[0].mode, FileDialogs::Mode::Save);
    EXPECT_EQ(files.requests[1].mode, FileDialogs::Mode::Open);
    EXPECT_FALSE(boxes.Texts().contains(QStringLiteral("아직 준비되지 않은 기능입니다.")));
}

// The pane width is the distance from the cursor to the right edge of the view, kept between 20
// and the view's width less 20.
TEST(MainFrame, SplitterDragKeepsTheDayPanesInsideTheWindow)
{
    FrameFixture fixture;
    CMainFrame& frame = fixture.Make();
    frame.show();
    CChildView& view = fixture.View();
    // Can be taken before the panel is shown: the object exists once the frame is made, and only
    // its page waits for the first show.
    CountingPanel& calendar = *fixture.panels[CChildView::PanelCalendar];
    view.ShowPanel(CChildView::PanelCalendar);
    const int cx = view.width();

    struct Case {
        int cursorX;
        int width;
    };
    // The cursor at cx - 300 leaves 300. At cx + 50 the distance would be -50 and is raised to 20.
    // At -40 it would be cx + 40 and is cut to cx - 20.
    for (const Case& c : {Case{cx - 300, 300}, Case{cx + 50, 20}, Case{-40, cx - 20}}) {
        // The handler takes no position and goes by the cursor, so the real cursor has to be
        // placed first, in screen coordinates.
        QCursor::setPos(view.mapToGlobal(QPoint(c.cursorX, 10)));
        view.OnSplitterDragged();
        EXPECT_TRUE(WaitFor([&] { return calendar.paneWidth == c.width; })) << c.cursorX << " gave " << calendar.paneWidth;
        // Here LastPos is a key in the section main. The section of the same name, which holds the
        // window's placement, is a different one.
        EXPECT_EQ(CIniSection(QStringLiteral("main")).GetInt(QStringLiteral("LastPos"), -1), c.width);
        // The panel is also given the view's size again, so it can lay out its panes for the new
        // width.
        EXPECT_EQ(calendar.lastResize, view.size());
    }
}

// Runs the application object from its start to its exit, with the log-in and the backup replaced
// by callbacks that only answer or take note.
TEST(MainFrame, StartUpCreatesTheWindowAfterTheLogin)
{
    ShellRecorder shell;
    // Left 10, top 20, right 710 and bottom 520 make a window of 700 by 500, which the start-up
    // has to restore.
    CIniSection(QStringLiteral("LastPos")).WriteString(QStringLiteral("rcPos"), QStringLiteral("10,20,710,520"));
    int specialDays = 0;
    bool backedUp = false;
    {
        CPWBApp app({QStringLiteral("pennywell"), QStringLiteral("x")});
        // The steps are replaced before InitInstance, which runs the log-in and goes on to the
        // window only when the answer is true.
        app.loginStep = [] { return true; };
        app.exitBackup = [&] { backedUp = true; };
        app.frameHooks.loadSpecialDays = [&] { ++specialDays; };
        ASSERT_TRUE(app.InitInstance());
        ASSERT_NE(app.MainFrame(), nullptr);
        EXPECT_TRUE(app.MainFrame()->isVisible());
        EXPECT_EQ(app.MainFrame()->geometry(), QRect(10, 20, 700, 500));
        EXPECT_EQ(specialDays, 1) << "loaded at the first login";
        EXPECT_EQ(MainFrameObject(), app.MainFrame());
        // The window is closed before ExitInstance, in the order of a normal end of the program.
        app.MainFrame()->close();
        app.ExitInstance();
    }
    EXPECT_TRUE(backedUp);
    // Checked after the block, when the application object is gone: the global pointer to the
    // frame must not outlive the frame.
    EXPECT_EQ(MainFrameObject(), nullptr);
}

namespace {
// Cancels every modal dialog that shows until stop says so; each one is passed to seen first.
void CancelModals(const std::function<bool(QWidget&)>& seen)
{
    // Belongs to the application, since it has to live on after this function returns. The timer
    // also fires inside the event loop of a modal dialog, so a test starts it first and then
    // triggers the command that blocks.
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    // The callback is copied, but the tests' lambdas refer to local variables. It must have
    // answered true before the test ends, or the timer would go on with references to variables
    // that are gone.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, seen] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Asked while the dialog is still open, so the callback can look at its type and members.
        // The answer is kept because the dialog is rejected in either case.
        const bool stop = seen(*dialog);
        dialog->reject();
        if (stop) {
            poll->stop();
            // The timer is in the middle of its own signal here, so it is deleted later and not at
            // once.
            poll->deleteLater();
        }
    });
    poll->start();
}
}

// The callback answers true for whatever dialog comes first and notes whether it was the one for
// changing the password, so a wrong dialog fails the test and does not block it.
TEST(MainFrame, PasswordCommandOpensTheChangeDialog)
{
    FrameFixture fixture;
    CMainFrame& frame = fixture.Make();
    bool opened = false;
    CancelModals([&](QWidget& dialog) {
        opened = qobject_cast<CDlgChangePass*>(&dialog) != nullptr;
        return true;
    });
    frame.CommandAction(Cmd::ChangePassword)->trigger();
    EXPECT_TRUE(opened);
}

// Runs the two commands once with the calendar on show and once with another panel. The calendar
// is refreshed after each of them, the other panel after neither.
TEST(MainFrame, AnniversaryAndMemoCommandsRefreshTheCalendarAfterwards)
{
    CIniSection(QStringLiteral("LastPos")).WriteInt(QStringLiteral("iLastPanel"), CChildView::PanelCalendar);
    FrameFixture fixture;
    int specialDayLoads = 0;
    fixture.hooks.loadSpecialDays = [&] { ++specialDayLoads; };
    CMainFrame& frame = fixture.Make();
    ASSERT_TRUE(WaitFor([&] { return fixture.View().CurrentIndex() == CChildView::PanelCalendar; }));
    const CountingPanel& calendar = *fixture.panels[CChildView::PanelCalendar];
    const int calendarRefreshes = calendar.refreshes;
    // Without a book the anniversaries and the memo manager cannot read their lists, and say so.
    MessageBoxRecorder boxes;
    QStringList opened;
    CancelModals([&](QWidget& dialog) {
        opened << dialog.objectName();
        // Two commands in two rounds open four dialogs, and the polling ends with the fourth.
        return opened.size() == 4;
    });
    frame.CommandAction(Cmd::Anniversaries)->trigger();
    // The special days are loaded again even though the dialog was cancelled.
    EXPECT_EQ(specialDayLoads, 1);
    frame.CommandAction(Cmd::MemoAdmin)->trigger();
    EXPECT_EQ(specialDayLoads, 1) << "memos change no special day";
    // One refresh for each of the two commands since the count was noted.
    EXPECT_EQ(calendar.refreshes, calendarRefreshes + 2);

    frame.CommandAction(Cmd::PanelItem)->trigger();
    const CountingPanel& items = *fixture.panels[CChildView::PanelItem];
    const int itemRefreshes = items.refreshes;
    frame.CommandAction(Cmd::Anniversaries)->trigger();
    frame.CommandAction(Cmd::MemoAdmin)->trigger();
    // The special days are loaded although the calendar is not the current panel. Only the refresh
    // depends on that.
    EXPECT_EQ(specialDayLoads, 2);
    EXPECT_EQ(items.refreshes, itemRefreshes) << "only the calendar is refreshed";
    EXPECT_EQ(opened.join(QLatin1Char(' ')).toStdString(), "dayInfoDialog memoAdminDialog dayInfoDialog memoAdminDialog");
    const QStringList told{QStringLiteral("기념일을 읽지 못했습니다."), QStringLiteral("메모를 읽지 못했습니다.")};
    // Each round adds the same two messages in the order of its commands.
    EXPECT_EQ(boxes.Texts(), told + told);
}

// Calls the hooks that InstallProgramHooks sets, one group after another. Several of them are
// global, so they are emptied again once used and do not reach into other tests.
TEST(ProgramHooks, LoginInBothFormsAndTheFrameHooks)
{
    CPWBApp app({QStringLiteral("pennywell")});
    InstallProgramHooks(app);
    const FrameHooks& hooks = app.frameHooks;
    EXPECT_TRUE(hooks.loadSpecialDays && hooks.reloadItemIndex && hooks.clearItemIndex);
    g_sUser = QStringLiteral("dora");
    // The hook reads the global name when it is called and not when it was installed: the name was
    // set only after the installation.
    EXPECT_EQ(hooks.currentUser(), QStringLiteral("dora"));
    g_sUser.clear();
    // An empty std::function throws when it is called, so the test stops here if the hook was not
    // set.
    ASSERT_TRUE(UserDBHooks::isCtrlKeyDown);
    EXPECT_FALSE(UserDBHooks::isCtrlKeyDown());
    UserDBHooks::isCtrlKeyDown = {};
    // After a failed upgrade with Ctrl held: the console.
    ASSERT_TRUE(UserDBHooks::openSqlConsole);
    bool console = false;
    WhenModal<CDlgTest>([&](CDlgTest& dialog) {
        console = true;
        dialog.reject();
    });
    UserDBHooks::openSqlConsole();
    EXPECT_TRUE(console);
    UserDBHooks::openSqlConsole = {};
    // Booked memos reach the completion index of their type without blanks.
    ASSERT_TRUE(TransferStoreHooks::feedItemIndex);
    // Type 1 goes to the expense index under key 41. The memo is split at the comma and blanks are
    // dropped, so 김밥 천국 is stored as the single word 김밥천국 and 점심 as the second one.
    TransferStoreHooks::feedItemIndex(1, 41, QStringLiteral("김밥 천국, 점심"));
    TransferStoreHooks::feedItemIndex = {};
    ASSERT_EQ(g_itemIndexExpense.count(41), 1u);
    EXPECT_EQ(g_itemIndexExpense.at(41).words, (std::set<QString>{QStringLiteral("김밥천국"), QStringLiteral("점심")}));
    EXPECT_TRUE(g_itemIndexIncome.empty());
    // The index is global and would keep these words for whatever runs next.
    ClearItemIndex();
    // The status bar's summary that cannot be read (here, without a book) is told once and shows
    // no sums of 0.
    {
        MessageBoxRecorder boxes;
        EXPECT_EQ(hooks.status.periodSummary(), QString());
        EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("합계를 읽지 못했습니다.")});
    }

    // Start-up allows the automatic login, log-out does not; cancelled, both say so. (Without
    // users the new-user dialog opens over the login first.)
    for (const bool startUp : {true, false}) {
        // -1 remains if no log-in dialog appears at all, which differs from both expected values.
        int allowed = -1;
        CancelModals([&](QWidget& dialog) {
            auto* login = qobject_cast<CDlgLogin*>(&dialog);
            if (login)
                allowed = login->m_bAllowAutoLogin ? 1 : 0;
            // Other dialogs that come first are cancelled as well, but the polling goes on until
            // the log-in itself has been seen.
            return login != nullptr;
        });
        // Both calls open the dialog and wait for it. Since it is cancelled, both have to return
        // false.
        EXPECT_FALSE(startUp ? app.loginStep() : hooks.relogin());
        EXPECT_EQ(allowed, startUp ? 1 : 0);
    }
}
