/*
 * Drives expense and income entry from the calendar's day panes through real dialogs, key presses
 * and mouse clicks, then checks the stored rows, the account balances, the calendar totals and the
 * pane lists. A test hands a driver to WhenModalOpens first and only then triggers the pane's
 * command, because the command runs the modal dialog and the driver has to work inside it. The
 * fixture publishes one calendar data object through SetCalData, which the panel's tests reload
 * and read. Queued events are processed before the panes and calendar are read, while the book
 * itself can be queried straight away.
 */
#include "app/CPanelCal.h"
#include "book/ui/CEdit_Auto.h"
#include "book/CTransferCalData.h"
#include "book/CalDataSource.h"
#include "controls/CDbEdit.h"
#include "controls/CDbListCtrl.h"
#include "store/AutoStore.h"
#include "tests/book/TransferFixture.h"
#include "tests/store/RefusedWrites.h"
#include "tests/support/MessageBoxRecorder.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <memory>
#include <tuple>

using book_fixture::Rows;

namespace {
// Calendar mode over the book: the month calendar with its day panes on the 15th.
class EntryFromThePanes : public TransferBookTest
{
protected:
    // The base fixture comes first because the item index and the calendar data are loaded from
    // its book. The data object is published before the panel is created, and the parent is shown
    // so that it has the native window the right-click test sends its events to.
    void SetUp() override
    {
        TransferBookTest::SetUp();
        ReloadItemIndex();
        data = std::make_unique<CTransferCalData>();
        SetCalData(data.get());
        parent.resize(1000, 600);
        panel = std::make_unique<CPanelCal>();
        panel->Create(&parent);
        panel->SetSize(1000, 600);
        parent.show();
    }
    // Runs SetUp backwards: the panel goes while the calendar data is still published, and the
    // global pointer is cleared before the object it points to is freed.
    void TearDown() override
    {
        panel.reset();
        SetCalData(nullptr);
        data.reset();
        TransferBookTest::TearDown();
    }

    // Reads through the published pointer, so it sees the same cells as the data member. The month
    // is fixed to December 2026.
    static _tagDayCell Day(int day)
    {
        _tagDayCell item;
        GetCalData()->GetItem(CKoreanDate(2026, 12, day), 0, &item);
        return item;
    }
    CDbListCtrl* Spending() const { return panel->SpendingPane()->List(); }

    std::unique_ptr<CTransferCalData> data;
    QWidget parent;
    std::unique_ptr<CPanelCal> panel;
};
}

// A person enters an expense: types the memo, takes the offered category with Enter, types the
// amount with the keypad's ten-thousand key, picks the wallet and saves.
TEST_F(EntryFromThePanes, AnExpenseEnteredLikeAPersonReachesBookCalendarAndBalances)
{
    // An ASSERT inside the driver leaves only the lambda, not the test. This flag is set on the
    // driver's last line, so the check after the trigger proves that it ran to its end.
    bool driven = false;
    WhenModalOpens([&](QWidget* window) {
        auto* dialog = qobject_cast<CDlgTransfer*>(window);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("지출 입력"));
        dialog->activateWindow();
        // Key focus follows the active window, so the typing waits until the dialog is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        auto* memo = Child<CEdit_Auto>(dialog, "memoEdit");
        memo->setFocus();
        Clock::Advance(5000);
        // Hangul syllables have no key code of their own, so each one is sent as an unknown key
        // that carries its text.
        for (const QChar c : QStringLiteral("커피"))
            QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QApplication::processEvents();
        ASSERT_TRUE(g_wndNac.IsShown());
        EXPECT_EQ(g_wndNac.m_list->item(0)->text(), QStringLiteral("식비 > 커피"));
        QTest::keyClick(memo, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(Child<QLineEdit>(dialog, "highNameEdit")->text(), QStringLiteral("식비"));
        EXPECT_EQ(Child<QLineEdit>(dialog, "lowNameEdit")->text(), QStringLiteral("커피"));
        EXPECT_EQ(memo->text(), QStringLiteral("커피"));
        // A second Enter hard on the pick reaches the default button, which must not save yet.
        QTest::keyClick(memo, Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible());

        // Moves the clock on after the hurried Enter, so that the save further down counts as a
        // deliberate one.
        Clock::Advance(300);
        auto* amount = Child<CDbEdit>(dialog, "amountEdit");
        amount->setFocus();
        QTest::keyClicks(amount, QStringLiteral("4"));
        // The keypad plus multiplies by ten thousand: 4 becomes 40,000.
        QTest::keyClick(amount, Qt::Key_Plus, Qt::KeypadModifier);
        EXPECT_EQ(amount->text(), QStringLiteral("40,000"));
        auto* pay = Child<QComboBox>(dialog, "payAccountCombo");
        pay->setFocus();
        // Stops at the last entry if the wallet is not offered, so a missing account fails the
        // text check below instead of looping forever.
        while (pay->currentData().toInt() != wallet && pay->currentIndex() < pay->count() - 1)
            QTest::keyClick(pay, Qt::Key_Down);
        EXPECT_EQ(pay->currentText(), QStringLiteral("현금 > 지갑 (100,000원)"));
        Child<QPushButton>(dialog, "saveButton")->click();
        driven = true;
    });
    panel->SpendingPane()->Action(CIncomeWnd::CmdAddExpense)->trigger();
    ASSERT_TRUE(driven);
    QApplication::processEvents();

    // One row is expected, and its amount is the plain number 40000 without the separator shown in
    // the field.
    EXPECT_EQ(Rows(QStringLiteral("select t_date, t_type, t_low, t_memo, t_from, t_money from t_transfer")),
              QStringLiteral("2026-12-15 00:00:00|1|%1|커피|%2|40000").arg(coffee).arg(wallet));
    // The wallet held 100,000, as the combo showed, less the 40,000 just spent.
    EXPECT_EQ(Balance(wallet), 60000);
    EXPECT_EQ(Day(15).expense, Money::FromInteger(40000)) << "the calendar reloaded its month";
    ASSERT_EQ(Spending()->GetItemCount(), 1);
    EXPECT_EQ(Spending()->GetItemText(0, 0), QStringLiteral("식비 > 커피"));
    EXPECT_EQ(Spending()->GetItemText(0, 1), QStringLiteral("40,000"));
}

TEST_F(EntryFromThePanes, SaveAndEnterAgainOpensTheNextEntryOnTheSavedDayAndCategory)
{
    // Filled by the second dialog's driver, so it stays empty and fails the comparison if no
    // second dialog opens.
    QStringList seen;
    WhenModalOpens([&](QWidget* first) {
        Child<QPushButton>(first, "nextDayButton")->click();
        Child<QLineEdit>(first, "amountEdit")->setText(QStringLiteral("3,200,000"));
        Child<QLineEdit>(first, "memoEdit")->setText(QStringLiteral("12월"));
        auto* dialog = qobject_cast<CDlgTransfer*>(first);
        ASSERT_TRUE(dialog);
        // Starts from the form's current values, so the day, amount and memo entered above survive
        // while the category and the receiving account are set.
        dialog->SetFormData([&] {
            _tagTransfer t = dialog->GetFormData();
            t.low = salary;
            t.to = bank;
            return t;
        }(), true);
        // The second driver has to be registered before the button is clicked, since that click
        // leads to the next dialog.
        WhenModalOpens([&](QWidget* second) {
            seen << Child<QLineEdit>(second, "dayEdit")->text() << Child<QLineEdit>(second, "lowNameEdit")->text()
                 << Child<QLineEdit>(second, "memoEdit")->text();
            Child<QPushButton>(second, "closeButton")->click();
        });
        Child<QPushButton>(first, "saveAndNewButton")->click();
    });
    panel->IncomePane()->Action(CIncomeWnd::CmdAddIncome)->trigger();
    // The day moved from 15 to 16 and the category carry over, but the memo starts empty.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("16"), QStringLiteral("월급"), QString()}));
    EXPECT_EQ(Rows(QStringLiteral("select t_date, t_type, t_to, t_money from t_transfer")),
              QStringLiteral("2026-12-16 00:00:00|0|%1|3200000").arg(bank));
    EXPECT_EQ(Balance(bank), 3700000);
}

// Ctrl+Enter saves the entry and ends the series: no further dialog comes.
TEST_F(EntryFromThePanes, CtrlEnterSavesOnceAndEndsTheSeries)
{
    // Keeps the guard from counting the first dialog in the moment between its opening and its
    // being marked.
    bool entered = false;
    int more = 0;
    // Any further entry dialog is counted and closed, so the series can never hang the test.
    QTimer guard;
    guard.setInterval(10);
    QObject::connect(&guard, &QTimer::timeout, &guard, [&] {
        QWidget* open = QApplication::activeModalWidget();
        if (entered && open && !open->property("first").toBool()) {
            ++more;
            open->close();
        }
    });
    guard.start();
    WhenModalOpens([&](QWidget* dialog) {
        // Marked before the flag is raised, so the guard can tell this dialog from any that
        // follows.
        dialog->setProperty("first", true);
        entered = true;
        Child<QLineEdit>(dialog, "memoEdit")->setText(QStringLiteral("라떼"));
        auto* amount = Child<CDbEdit>(dialog, "amountEdit");
        amount->setText(QStringLiteral("4,500"));
        ChooseData(Child<QComboBox>(dialog, "payAccountCombo"), wallet);
        amount->setFocus();
        QTest::keyClick(amount, Qt::Key_Return, Qt::ControlModifier);
        // Ctrl is let go before the pane looks: the dialog itself ends the series.
        QTest::keyRelease(dialog, Qt::Key_Control);
    });
    panel->SpendingPane()->Action(CIncomeWnd::CmdAddExpense)->trigger();
    EXPECT_EQ(more, 0);
    EXPECT_EQ(Rows(QStringLiteral("select t_memo, t_money from t_transfer")), QStringLiteral("라떼|4500"));
    // 100,000 less 4,500.
    EXPECT_EQ(Balance(wallet), 95500);
}

TEST_F(EntryFromThePanes, ADoubleClickEditsAndTheDeleteRestoresTheBalances)
{
    Book(TransType::Expense, lunch, 9000, wallet, -1, QStringLiteral("김밥"));
    Book(TransType::Expense, coffee, 4000, wallet, -1, QStringLiteral("라떼"));
    panel->Refresh();
    // Loads the 15th into the panes with both bookings, the gimbap row first.
    data->Refresh(CKoreanDate(2026, 12, 15), true, -1, -1);
    ASSERT_EQ(Spending()->GetItemCount(), 2);
    ASSERT_EQ(Balance(wallet), 87000);

    WhenModalOpens([&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("지출 입력 수정"));
        EXPECT_EQ(Child<QLineEdit>(dialog, "memoEdit")->text(), QStringLiteral("김밥"));
        Child<QLineEdit>(dialog, "amountEdit")->setText(QStringLiteral("12,000"));
        ChooseData(Child<QComboBox>(dialog, "payAccountCombo"), card);
        Child<QPushButton>(dialog, "saveButton")->click();
    });
    const QModelIndex first = Spending()->model()->index(0, 0);
    const QPoint center = Spending()->visualRect(first).center();
    // A click outside the visible area would miss the row, so its position is checked first.
    ASSERT_TRUE(Spending()->viewport()->rect().contains(center));
    // The press of the first click is the one the view checks the double-click against.
    QTest::mouseClick(Spending()->viewport(), Qt::LeftButton, {}, center);
    QTest::mouseDClick(Spending()->viewport(), Qt::LeftButton, {}, center);
    QApplication::processEvents();
    // The edit takes back the old booking and applies the new one: the wallet regains 9,000, from
    // 87,000 to 96,000, and the card goes to -12,000. The day's total becomes 12,000 + 4,000 =
    // 16,000.
    EXPECT_EQ(Balance(wallet), 96000);
    EXPECT_EQ(Balance(card), -12000);
    EXPECT_EQ(Day(15).expense, Money::FromInteger(16000));
    EXPECT_EQ(Spending()->GetSelectedItem(), 0) << "the changed row stays selected";
    EXPECT_EQ(Spending()->GetItemText(0, 1), QStringLiteral("12,000"));

    MessageBoxRecorder boxes;
    boxes.QueueAnswer(Mb::IdYes);
    // Acts on the row that stayed selected after the edit. Removing it returns the card to 0 and
    // leaves the wallet alone, since only the 4,000 entry still draws on it.
    panel->SpendingPane()->OnCommand(CIncomeWnd::CmdDelete);
    EXPECT_EQ(Balance(card), 0);
    EXPECT_EQ(Balance(wallet), 96000);
    QApplication::processEvents();
    EXPECT_EQ(Day(15).expense, Money::FromInteger(4000));
    EXPECT_EQ(Spending()->GetItemCount(), 1);
}

// A delete the book refuses says why; the book, the balances and the pane stay as they were.
class RefusedPaneDelete : public EntryFromThePanes, public ::testing::WithParamInterface<Refusal>
{
};

TEST_P(RefusedPaneDelete, SaysWhyAndKeepsTheRow)
{
    Book(TransType::Expense, lunch, 9000, wallet, -1, QStringLiteral("김밥"));
    Book(TransType::Expense, coffee, 4000, wallet, -1, QStringLiteral("라떼"));
    data->Refresh(CKoreanDate(2026, 12, 15), true, -1, -1);
    ASSERT_EQ(Spending()->GetItemCount(), 2);
    // Ordered by key, so the text taken before the delete can be compared directly with the one
    // taken after it.
    const QString stored = QStringLiteral("select t_key, t_money, t_memo from t_transfer order by t_key");
    const QString book = Rows(stored);

    MessageBoxRecorder boxes;
    // A default answer rather than a queued one, because two boxes are expected: the question and
    // the refusal.
    boxes.SetDefaultAnswer(Mb::IdYes);
    Spending()->SelectItem(0, true);
    {
        // The inner scope limits the refusal to the delete itself; it is over before the checks
        // below read the book.
        RefusedWrites refused(GetParam());
        panel->SpendingPane()->OnCommand(CIncomeWnd::CmdDelete);
    }
    // The question, then the cause once.
    ASSERT_EQ(boxes.Texts().size(), 2);
    EXPECT_EQ(boxes.Last(), RefusalText(GetParam()));
    EXPECT_EQ(Rows(stored), book);
    EXPECT_EQ(Balance(wallet), 87000);
    // Lets any queued reload run first, so the row and the total of 9,000 + 4,000 = 13,000 are
    // checked in their settled state.
    QApplication::processEvents();
    EXPECT_EQ(Spending()->GetItemCount(), 2);
    EXPECT_EQ(Spending()->GetItemText(0, 3), QStringLiteral("김밥"));
    EXPECT_EQ(Day(15).expense, Money::FromInteger(13000));
}

INSTANTIATE_TEST_SUITE_P(Faults, RefusedPaneDelete, kAllRefusals, RefusalCaseName);

// The entry dialog's help stays in the person's hands while the dialog waits for them.
TEST_F(EntryFromThePanes, TheHelpOpenedFromTheEntryDialogClosesWhileTheDialogStaysOpen)
{
    bool helpClosed = false;
    bool dialogOpen = false;
    WhenModalOpens([&](QWidget* dialog) {
        Child<QPushButton>(dialog, "helpButton")->click();
        QWidget* help = nullptr;
        // Looks through all top-level windows, and the visibility test passes over a help window
        // that is merely hidden.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QStringLiteral("helpDialog") && window->isVisible())
                help = window;
        }
        ASSERT_NE(help, nullptr);
        auto* close = Child<QPushButton>(help, "closeButton");
        // A click as the window system delivers it, where a modal dialog blocks what it must.
        helpClosed = QTest::qWaitFor([&] {
            // Clicks again until the help is hidden or two seconds have passed. The button's
            // centre is mapped to the help window because the event goes to that window, not to
            // the button.
            QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, close->mapTo(help, close->rect().center()));
            return help->isHidden();
        }, 2000);
        // Being visible is not enough: the entry dialog must also be the active modal window
        // again.
        dialogOpen = dialog->isVisible() && QApplication::activeModalWidget() == dialog;
    });
    panel->SpendingPane()->Action(CIncomeWnd::CmdAddExpense)->trigger();
    EXPECT_TRUE(helpClosed);
    EXPECT_TRUE(dialogOpen);
}

// The right-click entry of a day pane books the row's transaction again today, as stored: a card
// transfer keeps its card flag and fee; an instalment purchase becomes one plain card expense of
// the amount shown, its memo without the instalment text, and claims no series.
TEST_F(EntryFromThePanes, RightClickCopiesATransactionToToday)
{
    // Builds a transaction on the 3rd, away from the 15th that counts as today, so a copy can be
    // told from its source by date alone.
    const auto onThe3rd = [](int type, int low, int from, int to, double money, int attribute, const QString& memo) {
        _tagTransfer t;
        std::tie(t.year, t.month, t.day) = std::make_tuple(2026, 12, 3);
        std::tie(t.type, t.low, t.from, t.to, t.money, t.ttype) = std::make_tuple(type, low, from, to, money, attribute);
        t.memo = memo;
        return t;
    };
    _tagTransfer transfer = onThe3rd(TransType::Transfer, saving, card, bank, 50000, 5, QStringLiteral("적금 & 이자"));
    transfer.fee = 500;
    transfer.card = 1;
    ASSERT_TRUE(InsertTransfer(transfer));
    // 600,000 over 6 months is 100,000 each; the 106,000 booked adds 6,000, which is one percent
    // of the whole, a twelfth of the 12 percent rate.
    _tagTransfer purchase = onThe3rd(TransType::Expense, lunch, card, -1, 106000, 2, QStringLiteral("TV(1/6개월 600,000 12%)"));
    purchase.halbu = 6;
    purchase.halburate = QStringLiteral("12");
    // The callback adds the instalment series along with the purchase, which puts one row in
    // t_auto before anything is copied.
    ASSERT_TRUE(InsertTransfer(purchase, [](const _tagTransfer& stored) {
        return InsertInstalmentAuto(stored, QStringLiteral("TV"), 100000, 600000);
    }));
    // Taken after both sources are booked, so the later differences come from the copies alone.
    const double bankBefore = Balance(bank);
    const double cardBefore = Balance(card);
    data->Refresh(CKoreanDate(2026, 12, 3), true, -1, -1);

    struct Case {
        CIncomeWnd* pane;
        const char* caption;
    };
    // A single ampersand in an action's text marks a shortcut key, so the one in the memo has to
    // appear doubled in the caption.
    const Case cases[] = {
        {panel->IncomePane(), "[ 적금 && 이자 / 저축->적금 / 50,000 ] 오늘 거래로 입력하기"},
        {panel->SpendingPane(), "[ TV(1/6개월 600,000 12%) / 식비->점심 / 106,000 ] 오늘 거래로 입력하기"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        CDbListCtrl* list = c.pane->List();
        ASSERT_EQ(list->GetItemCount(), 1);
        QStringList offered;
        WhenModalOpens([&](QWidget* popup) {
            for (const QAction* action : popup->actions())
                offered << action->text();
            // Down moves to the first entry and Return chooses it; the entry texts were collected
            // before the popup closes.
            QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Return);
        });
        // A right click on the row, as the window system delivers it: it selects, then asks.
        const QPoint row = list->visualRect(list->model()->index(0, 0)).center();
        QTest::mouseClick(parent.windowHandle(), Qt::RightButton, {}, list->viewport()->mapTo(&parent, row));
        EXPECT_EQ(offered, QStringList{QString::fromUtf8(c.caption)});
        QApplication::processEvents();
        // Loads the 3rd again after the copy, so the next pass and the deleted-row check below
        // find their source rows.
        data->Refresh(CKoreanDate(2026, 12, 3), true, -1, -1);
    }

    // In both copies the card flag is T. The transfer keeps its fee of 500, while the purchase
    // loses the instalment text, count and rate but keeps its amount and attribute.
    EXPECT_EQ(Rows(QStringLiteral("select t_date, t_type, t_memo, t_from, t_to, t_money, t_ttype, t_halbu, t_halburate, t_fee, t_card "
                                  "from t_transfer where t_date = '2026-12-15' order by t_key")),
              QStringLiteral("2026-12-15 00:00:00|2|적금 & 이자|%1|%2|50000|5|0||500|T\n"
                             "2026-12-15 00:00:00|1|TV|%1|-1|106000|2|0||0|T")
                  .arg(card)
                  .arg(bank));
    EXPECT_EQ(Balance(bank), bankBefore + 50000);
    // The transfer copy costs the card 50,000 plus the 500 fee, and the purchase copy another
    // 106,000.
    EXPECT_EQ(Balance(card), cardBefore - 50500 - 106000);
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_auto")), QStringLiteral("1")) << "the copy starts no series";
    // Only the purchase counts as spending; the copied transfer adds nothing to the day.
    EXPECT_EQ(Day(15).expense, Money::FromInteger(106000)) << "the calendar reloaded today";

    // A row whose transaction was deleted meanwhile is not copied as an empty one.
    MessageBoxRecorder boxes;
    // Deleted directly in the book without a refresh, so the pane still shows the row and the
    // right click meets a transaction that is gone.
    ASSERT_TRUE(DeleteTransfer(purchase.key));
    CDbListCtrl* spending = Spending();
    ASSERT_EQ(spending->GetItemCount(), 1);
    const QPoint row = spending->visualRect(spending->model()->index(0, 0)).center();
    QTest::mouseClick(parent.windowHandle(), Qt::RightButton, {}, spending->viewport()->mapTo(&parent, row));
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("선택한 거래를 찾을 수 없습니다. 이미 삭제된 거래입니다.")});
}
