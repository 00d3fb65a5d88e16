/*
 * Drives the transaction list page and its detail window through their real widgets and compares
 * what they show with the book. The fixture books a small December, opens a CDlgTransList on it
 * and offers helpers that read rows, choose list entries and open context menus; balances and SQL
 * queries then tell whether the book followed. Modal windows block the click that opens them, so
 * handlers and queued answers must be set up before that click. Faults come from objects whose
 * scope covers just the step under test. Total rows share the list with the transactions and are
 * told apart by their item data.
 */
#include "app/CChildView.h"
#include "book/OutgoingRows.h"
#include "book/ui/CDlgOutgoings.h"
#include "book/ui/CDlgTransDetail.h"
#include "book/ui/CEditList.h"
#include "book/ui/CDlgTransList.h"
#include "controls/CDbListCtrl.h"
#include "output/AppPrinter.h"
#include "output/CListPrintSetup.h"
#include "platform/AppPaths.h"
#include "platform/COption.h"
#include "platform/Commands.h"
#include "platform/Messages.h"
#include "tests/book/TransferFixture.h"
#include "tests/store/FailedReads.h"
#include "tests/store/RefusedWrites.h"
#include "tests/support/FileFaults.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ShellRecorder.h"
#include "tests/support/gui/PdfText.h"
#include "tests/support/gui/PrintDialogRecorder.h"
#include "tests/support/gui/WidgetHelpers.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>

using book_fixture::Rows;

namespace {
// December 2026 of a small book, the clock on the 15th: pay on the 13th with a lunch, a fixed
// card expense and an investment transfer on the 14th, an expense without a category on the
// 15th, and a lunch in November outside the month.
class TransListPage : public TransferBookTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because the bookings below use its accounts and categories.
        // The page comes last, so that its first load already finds the five December rows.
        TransferBookTest::SetUp();
        // The option is global and one of the tests switches it off. It is reset before the page
        // is built, so that each test starts with the box checked and total rows in the list.
        g_optAppendSum.Reset();
        using namespace master_data;
        // The accounts are given as payer, then receiver, with -1 for a side that has none; a
        // category of -1 books without one. The quote and the date-like text in two memos are
        // there for the search cases, where they could upset a query.
        pay = Booking(QDate(2026, 12, 13), TransType::Income, salary, 3000000, -1, bank, 0, QStringLiteral("월급"));
        lunchKey = Booking(QDate(2026, 12, 13), TransType::Expense, lunch, 9000, wallet, -1, 2, QStringLiteral("O'Neil 점심"));
        subscription = Booking(QDate(2026, 12, 14), TransType::Expense, coffee, 4500, card, -1, 7, QStringLiteral("#1/2/2023# 구독"));
        fund = Booking(QDate(2026, 12, 14), TransType::Transfer, saving, 200000, bank, wallet, 6, QStringLiteral("펀드"));
        loose = Booking(QDate(2026, 12, 15), TransType::Expense, -1, 7000, wallet, -1, 3, QStringLiteral("분류 없음"));
        Booking(QDate(2026, 11, 30), TransType::Expense, lunch, 1000, wallet, -1, 2, QStringLiteral("지난달"));
        page = std::make_unique<CDlgTransList>();
        page->resize(1100, 700);
        page->show();
    }
    void TearDown() override
    {
        // The page has to go while the book it reads is still there, so it is destroyed before the
        // base class clears up.
        page.reset();
        TransferBookTest::TearDown();
    }

    CDbListCtrl* List() const { return page->List(); }
    CDbListCtrl* Totals() const { return page->Totals(); }
    QListWidget* Lister(const char* name) const { return Child<QListWidget>(page.get(), name); }

    // The memos of the listed transactions, total rows left out.
    QStringList Memos() const
    {
        QStringList memos;
        // A transaction's item data is its key, which is not negative. Column 8 holds the memo.
        for (int row = 0; row < List()->GetItemCount(); ++row)
            if (List()->GetItemData(row) >= 0)
                memos << List()->GetItemText(row, 8);
        return memos;
    }
    int TotalRowCount() const
    {
        int count = 0;
        for (int row = 0; row < List()->GetItemCount(); ++row)
            count += List()->GetItemData(row) == kTotalRowData ? 1 : 0;
        return count;
    }
    // Rows shift as the list is sorted, narrowed or changed, so tests look a row up by its key
    // each time. The -1 for a missing key is also what tests check after a delete.
    int RowOf(int key) const
    {
        for (int row = 0; row < List()->GetItemCount(); ++row)
            if (List()->GetItemData(row) == key)
                return row;
        return -1;
    }
    // Setting the texts alone is not relied on to reload the list; Refresh reads it with the new
    // period. A reversed period makes the page show a message instead.
    void SetPeriod(const QString& start, const QString& end)
    {
        Child<QLineEdit>(page.get(), "startDateEdit")->setText(start);
        Child<QLineEdit>(page.get(), "endDateEdit")->setText(end);
        page->Refresh();
    }
    // Chooses the entry of a list with the text, as the user does.
    static void Choose(QListWidget* list, const QString& text)
    {
        const auto found = list->findItems(text, Qt::MatchExactly);
        // ASSERT leaves only this function, not the test that called it, so after a missing or
        // doubled text the test goes on with the old choice.
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        list->setCurrentItem(found.first());
    }
    // The context menu of a row: the texts it offers, and the entry (1-based) chosen, if any.
    QStringList ContextMenu(int row, int choose = 0)
    {
        // The row is selected first because the menu's entries act on the selection. The handler
        // is registered before the event is sent, since an open menu keeps sendEvent from
        // returning.
        List()->SelectItem(row, true);
        QStringList texts;
        WhenModalOpens([&](QWidget* window) {
            auto* menu = qobject_cast<QMenu*>(window);
            ASSERT_TRUE(menu);
            for (const QAction* action : menu->actions())
                texts << action->text();
            // choose counts from 1 so that 0 can mean looking without choosing. A real click at
            // the entry's centre takes the same path as the user's.
            if (choose > 0)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().at(choose - 1)).center());
        });
        const QPoint at = List()->visualRect(List()->model()->index(row, 0)).center();
        // The event goes to the viewport, so it needs the point in viewport coordinates as well as
        // on the screen.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, List()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(List()->viewport(), &event);
        // Lets work that the chosen entry put off until the event loop run before the caller reads
        // the list.
        QApplication::processEvents();
        return texts;
    }

    int pay = -1, lunchKey = -1, subscription = -1, fund = -1, loose = -1;
    std::unique_ptr<CDlgTransList> page;
};

// The order is by date and, within a day, by booking, which is how the list shows the whole month.
const QStringList kDecember = {QStringLiteral("월급"), QStringLiteral("O'Neil 점심"), QStringLiteral("#1/2/2023# 구독"),
                               QStringLiteral("펀드"), QStringLiteral("분류 없음")};
}

TEST_F(TransListPage, TheMonthEndsWithTotalRowsThatAHeaderClickTakesOutBeforeSorting)
{
    EXPECT_EQ(Child<QLineEdit>(page.get(), "startDateEdit")->text(), QStringLiteral("2026-12-01"));
    EXPECT_EQ(Child<QLineEdit>(page.get(), "endDateEdit")->text(), QStringLiteral("2026-12-31"));
    ASSERT_EQ(Memos(), kDecember);
    EXPECT_EQ(List()->GetItemText(2, 5), QStringLiteral("고정지출(카드)"));
    EXPECT_EQ(Totals()->GetItemText(0, 1), QStringLiteral("3,000,000"));
    EXPECT_EQ(Totals()->GetItemText(3, 1), QStringLiteral("200,000")) << "investment transfers";
    // Expenses are 9,000 + 4,500 + 7,000 = 20,500; taking off the fixed 4,500 leaves 16,000.
    EXPECT_EQ(Totals()->GetItemText(4, 1), QStringLiteral("16,000")) << "all expenses - fixed";

    // The 13 rows end the list and carry the totals list's labels and amounts.
    ASSERT_EQ(List()->GetItemCount(), 5 + 13);
    // The two lists show the sums in different orders, so both are reduced to "label=amount" texts
    // and sorted before they are compared. The totals list gives two label columns of five rows,
    // ten pairs in all.
    QStringList fromTotals, fromRows;
    for (int column : {0, 2})
        for (int row = 0; row < 5; ++row)
            fromTotals << Totals()->GetItemText(row, column) + QLatin1Char('=') + Totals()->GetItemText(row, column + 1);
    for (int row = 5; row < List()->GetItemCount(); ++row) {
        EXPECT_EQ(List()->GetItemData(row), kTotalRowData);
        // Total rows without a label carry no sum and are left out. With ten pairs to match, three
        // of the 13 rows are such rows.
        if (!List()->GetItemText(row, 2).isEmpty())
            fromRows << List()->GetItemText(row, 2) + QLatin1Char('=') + List()->GetItemText(row, 4);
    }
    std::sort(fromTotals.begin(), fromTotals.end());
    std::sort(fromRows.begin(), fromRows.end());
    EXPECT_EQ(fromRows, fromTotals);

    // Sorting by amount would scatter the total rows among the transactions.
    const QHeaderView* header = List()->header();
    // The middle of the amount heading. Adding half the section's width keeps the click away from
    // the edges, where a header takes it as the start of a resize.
    const QPoint amountHeading(header->sectionViewportPosition(4) + header->sectionSize(4) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, amountHeading);
    EXPECT_EQ(List()->GetItemCount(), 5);
    EXPECT_EQ(TotalRowCount(), 0);
    // The order is by value: as texts, "200,000" and "3,000,000" would both come before "4,500".
    EXPECT_EQ(List()->GetItemText(0, 4), QStringLiteral("4,500"));
    EXPECT_EQ(Totals()->GetItemText(0, 1), QString());
    EXPECT_EQ(Totals()->GetItemText(0, 0), QStringLiteral("수입")) << "the labels stay";
}

// The total rows add the amounts, never the texts the two-decimal option rounded: three more
// expenses of 0.125 in December, three of 12,345,678,901.2345 in November.
TEST_F(TransListPage, TotalRowsAddTheAmountsWhateverTheTwoDecimalOptionShows)
{
    // In December 3 x 0.125 = 0.375 joins the 20,500 already booked. In November 3 x
    // 12,345,678,901.2345 = 37,037,036,703.7035 joins the 1,000 booked by the fixture, which gives
    // 37,037,037,703.7035.
    for (const auto& [date, amount] : {std::pair{QDate(2026, 12, 20), 0.125}, std::pair{QDate(2026, 11, 20), 12345678901.2345}})
        for (int i = 0; i < 3; ++i)
            master_data::Booking(date, TransType::Expense, lunch, amount, wallet, -1, 2, QStringLiteral("사탕"));
    const struct {
        const char* start;
        const char* end;
        const char* expenses[2]; // option off, on; the rounded texts would sum to 20,500.39 and 37,037,037,703.69
    } cases[] = {
        {"2026-12-01", "2026-12-31", {"20,500.375", "20,500.38"}},
        {"2026-11-01", "2026-11-30", {"37,037,037,703.7035", "37,037,037,703.70"}},
    };
    for (int option = 0; option < 2; ++option) {
        // The option has to be set before SetPeriod, because the amounts are turned into texts
        // while the list is filled.
        g_optDollorDot.SetInt(option);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.start << ", option " << option);
            SetPeriod(QString::fromLatin1(c.start), QString::fromLatin1(c.end));
            QString shown;
            // The row is found by its label, since its position depends on how many transactions
            // the month has. If no row matches, shown stays empty and the comparison fails.
            for (int row = 0; row < List()->GetItemCount(); ++row)
                if (List()->GetItemData(row) == kTotalRowData && List()->GetItemText(row, 2) == QStringLiteral("전체지출"))
                    shown = List()->GetItemText(row, 4);
            EXPECT_EQ(shown, QString::fromUtf8(c.expenses[option]));
        }
    }
}

TEST_F(TransListPage, EachViewAndTheMemoSearchListTheirTransactions)
{
    struct Case {
        const char* name;
        std::function<void()> choose;
        QStringList memos;
    };
    // These helpers only build closures; nothing is chosen until the loop below calls them. The
    // text pointers can be kept because they point to string literals, which outlive the closures.
    const auto view = [this](const char* text) { return [this, text] { Choose(Lister("viewList"), QString::fromUtf8(text)); }; };
    // Runs an earlier choice and then picks from a secondary list. The order matters, since that
    // list is filled by the choice before it; nesting two of these reaches a minor by way of its
    // view and major.
    const auto then = [this](std::function<void()> first, const char* list, const char* text) {
        return [this, first, list, text] {
            first();
            Choose(Lister(list), QString::fromUtf8(text));
        };
    };
    const auto search = [this](const char* memo) {
        return [this, memo] {
            auto* edit = Child<QLineEdit>(page.get(), "memoSearchEdit");
            edit->setText(QString::fromUtf8(memo));
            QTest::keyClick(edit, Qt::Key_Return);
            QApplication::processEvents();
        };
    };
    // The account case needs both sides: the account receives the pay and is the payer of the
    // transfer. Its entry shows the balance, so the text matches only while 500,000 + 3,000,000 -
    // 200,000 = 3,300,000 holds.
    const Case cases[] = {
        {"income", view("수입만 보기"), {QStringLiteral("월급")}},
        {"expenses", view("지출만 보기"), {QStringLiteral("O'Neil 점심"), QStringLiteral("#1/2/2023# 구독"), QStringLiteral("분류 없음")}},
        {"transfers", view("이체만 보기"), {QStringLiteral("펀드")}},
        {"plain expenses, the first attribute", view("거래 속성별로 보기"), {QStringLiteral("O'Neil 점심")}},
        {"card expenses", then(view("거래 속성별로 보기"), "attributeList", "카드 지출만 보기"), {QStringLiteral("#1/2/2023# 구독")}},
        {"investment transfers", then(view("거래 속성별로 보기"), "attributeList", "투자 이체만 보기"), {QStringLiteral("펀드")}},
        {"one account, either side", then(view("특정 계좌의 거래만 보기"), "accountList", "은행 > 급여통장 (3,300,000원)"),
         {QStringLiteral("월급"), QStringLiteral("펀드")}},
        {"a major, all its minors", then(view("특정 항목의 거래만 보기"), "majorList", "식비"),
         {QStringLiteral("O'Neil 점심"), QStringLiteral("#1/2/2023# 구독")}},
        {"a minor", then(then(view("특정 항목의 거래만 보기"), "majorList", "식비"), "minorList", "커피"), {QStringLiteral("#1/2/2023# 구독")}},
        {"without a category", view("항목이 정해지지 않는 거래만 보기"), {QStringLiteral("분류 없음")}},
        {"a memo with a quote", search("O'Neil"), {QStringLiteral("O'Neil 점심")}},
        {"a memo that looks like a date literal", search("#1/2/2023#"), {QStringLiteral("#1/2/2023# 구독")}},
        {"a memo found nowhere", search("없는 메모"), {}},
        {"one day", [this] { SetPeriod(QStringLiteral("2026-12-14"), QStringLiteral("2026-12-14")); },
         {QStringLiteral("#1/2/2023# 구독"), QStringLiteral("펀드")}},
    };
    // Records every box of the loop, so that a query that fails on one of the memos shows up even
    // where the list happens to look right.
    MessageBoxRecorder boxes;
    for (const Case& c : cases) {
        // Brings each case back to the full month. The search and period cases leave the view list
        // as it is, and choosing the current entry again need not signal anything, so the Refresh
        // in SetPeriod is what restores the list.
        Choose(Lister("viewList"), QStringLiteral("수입,지출,이체 모두 보기"));
        SetPeriod(QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"));
        c.choose();
        EXPECT_EQ(Memos(), c.memos) << c.name;
    }
    EXPECT_EQ(boxes.Texts(), QStringList()) << "no query failed";

    // The category view lists its first major at once; a reversed period lists nothing new.
    SetPeriod(QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"));
    Choose(Lister("viewList"), QStringLiteral("특정 항목의 거래만 보기"));
    EXPECT_EQ(Lister("majorList")->currentRow(), 0);
    EXPECT_FALSE(Lister("accountList")->isVisible());
    // The print title joins the view, the period without leading zeros and the entry chosen in the
    // secondary list.
    EXPECT_EQ(page->MakePrintTitle(),
              QStringLiteral("특정 항목의 거래만 보기 (2026/12/1 ~ 2026/12/31) ") + Lister("majorList")->currentItem()->text());
    // Taken before the dates are reversed, because the rows of the first major must still be
    // listed after the message.
    const QStringList before = Memos();
    SetPeriod(QStringLiteral("2026-12-31"), QStringLiteral("2026-12-01"));
    EXPECT_EQ(boxes.Last(), QStringLiteral("시작날짜가 끝날짜보다 더 뒤입니다."));
    EXPECT_EQ(Memos(), before);
}

TEST_F(TransListPage, TheAppendSumBoxIsRememberedAndReloadsOnlyTheFirstView)
{
    auto* check = Child<QCheckBox>(page.get(), "appendSumCheck");
    ASSERT_TRUE(check->isChecked());
    check->click();
    EXPECT_EQ(g_optAppendSum.Get(), 0);
    EXPECT_EQ(TotalRowCount(), 0);
    EXPECT_EQ(Totals()->GetItemText(0, 1), QStringLiteral("3,000,000")) << "the totals list stays";

    Choose(Lister("viewList"), QStringLiteral("수입만 보기"));
    // Booked behind the page's back: if checking the box reloaded this view, a second row with an
    // empty memo would appear.
    master_data::Booking(QDate(2026, 12, 15), TransType::Income, salary, 100, -1, bank, 0, QString());
    check->click();
    EXPECT_EQ(g_optAppendSum.Get(), 1);
    EXPECT_EQ(Memos(), QStringList{QStringLiteral("월급")}) << "another view is not reloaded";
}

// A settings file the disk refuses: the box says why and shows what the file holds, and the list
// stays as it was.
TEST_F(TransListPage, TheAppendSumBoxTheSettingsFileRefusesSaysWhy)
{
    MessageBoxRecorder boxes;
    auto* check = Child<QCheckBox>(page.get(), "appendSumCheck");
    ASSERT_TRUE(check->isChecked());
    const int totals = TotalRowCount();
    {
        // The refusal covers the click alone, so that the checks after it read the settings file
        // normally. ENOSPC is what makes the message speak of disk space.
        RefusedFile refused(IniPath(), ENOSPC);
        check->click();
    }
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("다음 파일을 저장하지 못했습니다.\n%1\n\n디스크 공간이 부족합니다.").arg(IniPath())});
    // The box was unchecked by the click, so being checked here means that the page set it back to
    // the value still stored.
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(g_optAppendSum.Get(), 1);
    EXPECT_EQ(TotalRowCount(), totals);
}

TEST_F(TransListPage, AddModifyAndDeleteKeepListTotalsAndBalances)
{
    // An expense added after choosing a row of the 14th lands after that day's rows.
    List()->SelectItem(RowOf(subscription), true);
    QString presetDay;
    // Save-and-new stores the entry and opens a second window. Its handler is registered inside
    // the first one, before the click, because that click does not return until the second window
    // is closed.
    WhenModalOpens([&](QWidget* first) {
        presetDay = Child<QLineEdit>(first, "dayEdit")->text();
        Child<QLineEdit>(first, "amountEdit")->setText(QStringLiteral("3,000"));
        Child<QLineEdit>(first, "memoEdit")->setText(QStringLiteral("택시"));
        ChooseData(Child<QComboBox>(first, "payAccountCombo"), wallet);
        WhenModalOpens([](QWidget* second) { Child<QPushButton>(second, "closeButton")->click(); });
        Child<QPushButton>(first, "saveAndNewButton")->click();
    });
    ClickButton(*page, "addExpenseButton");
    EXPECT_EQ(presetDay, QStringLiteral("14"));
    EXPECT_EQ(Memos(), (QStringList{QStringLiteral("월급"), QStringLiteral("O'Neil 점심"), QStringLiteral("#1/2/2023# 구독"),
                                    QStringLiteral("펀드"), QStringLiteral("택시"), QStringLiteral("분류 없음")}));
    EXPECT_EQ(TotalRowCount(), 0);
    EXPECT_EQ(Totals()->GetItemText(1, 1), QString()) << "no sums of a list that changed";
    // Rows 2 and 3 are the earlier ones of the 14th, so the new one lands at index 4, before the
    // 15th, and is selected there.
    EXPECT_EQ(List()->GetSelectedItem(), 4);
    EXPECT_EQ(List()->GetItemText(4, 1), QStringLiteral("2026-12-14"));
    // The wallet starts with 100,000. It pays the November lunch, the December lunch, the
    // uncategorised expense and the taxi, and receives the 200,000 transfer, which leaves 280,000.
    EXPECT_EQ(Balance(wallet), 100000 - 1000 - 9000 + 200000 - 7000 - 3000);

    // A change in a view without total rows blanks the totals the view showed.
    Choose(Lister("viewList"), QStringLiteral("지출만 보기"));
    // The expense view reads its sums afresh: 9,000 + 4,500 + 3,000 + 7,000 = 23,500.
    ASSERT_EQ(Totals()->GetItemText(1, 1), QStringLiteral("23,500"));
    List()->SelectItem(RowOf(lunchKey), true);
    WhenModalOpens([&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("지출 입력 수정"));
        Child<QLineEdit>(dialog, "amountEdit")->setText(QStringLiteral("12,000"));
        Child<QPushButton>(dialog, "saveButton")->click();
    });
    ClickButton(*page, "modifyButton");
    EXPECT_EQ(List()->GetItemText(RowOf(lunchKey), 4), QStringLiteral("12,000"));
    EXPECT_EQ(Totals()->GetItemText(1, 1), QString());
    // The changed lunch must replace its old amount in the balance: 12,000 is taken off once, with
    // nothing left of the 9,000.
    EXPECT_EQ(Balance(wallet), 100000 - 1000 - 12000 + 200000 - 7000 - 3000);

    MessageBoxRecorder boxes;
    List()->SelectItem(RowOf(loose), true);
    boxes.QueueAnswer(Mb::IdNo);
    ClickButton(*page, "deleteButton");
    // In the expense view lunch, subscription and taxi come first, which puts this row at index 3.
    EXPECT_EQ(RowOf(loose), 3) << "kept after No";
    boxes.QueueAnswer(Mb::IdYes);
    ClickButton(*page, "deleteButton");
    // The line holding only " > " is where major and minor would stand; this transaction has
    // neither.
    EXPECT_EQ(boxes.Last(), QStringLiteral("2026-12-15\n > \n7,000\n지갑\n\n정말로 삭제하겠습니까?"));
    EXPECT_EQ(RowOf(loose), -1);
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_transfer where t_key=%1").arg(loose)), QStringLiteral("0"));
    EXPECT_EQ(Balance(wallet), 100000 - 1000 - 12000 + 200000 - 3000);
}

TEST_F(TransListPage, TheContextMenuNarrowsTheListAndEntersARowAgainToday)
{
    // Five transactions take rows 0 to 4 and an unlabelled total row takes row 5, so the first
    // labelled one is row 6.
    const int firstTotal = 5 + 1; // the row labelled "수입"
    // The menu takes its names from the row's cells, so a total row offers its label as a major
    // and an empty minor. It has no sixth entry, as there is no transaction to enter again.
    EXPECT_EQ(ContextMenu(firstTotal), (QStringList{QStringLiteral("[수입] 대분류 거래만 보기"), QStringLiteral("[] 소분류 거래만 보기"),
                                                    QStringLiteral("수정"), QStringLiteral("삭제"), QStringLiteral("지출 추가")}));
    ContextMenu(firstTotal, 1);
    EXPECT_EQ(Memos(), kDecember) << "a total row narrows nothing";

    const QStringList entries = ContextMenu(RowOf(lunchKey));
    ASSERT_EQ(entries.size(), 6);
    EXPECT_EQ(entries[5], QStringLiteral("[ O'Neil 점심 / 식비->점심 / 9,000 ] 오늘 거래로 입력하기"));
    ContextMenu(RowOf(lunchKey), 1);
    // The first entry narrows to the major, so the coffee row, another minor of the same major,
    // stays listed.
    EXPECT_EQ(Memos(), (QStringList{QStringLiteral("O'Neil 점심"), QStringLiteral("#1/2/2023# 구독")}));
    EXPECT_EQ(Lister("viewList")->currentRow(), 0) << "the view list keeps its selection";

    // Undoes the narrowing, so that the entry made next is added to the whole month.
    page->Refresh();
    ContextMenu(RowOf(lunchKey), 6);
    EXPECT_EQ(Memos(), kDecember + QStringList{QStringLiteral("O'Neil 점심")}) << "today is the 15th";
    EXPECT_EQ(TotalRowCount(), 0);
    // The copy takes the clock's date, not the 13th of the row it came from, and so lands after
    // the row of the 15th.
    EXPECT_EQ(List()->GetItemText(5, 1), QStringLiteral("2026-12-15"));
    EXPECT_EQ(List()->GetItemText(5, 3), QStringLiteral("점심"));
    // The quote is doubled as SQL requires. The count proves that the memo went into the book
    // unharmed, not just into the list.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_transfer where t_date=#12/15/2026# and t_memo='O''Neil 점심' and t_money=9000")),
              QStringLiteral("1"));
    // The wallet pays 9,000 twice now, once for the original and once for the copy.
    EXPECT_EQ(Balance(wallet), 100000 - 1000 - 9000 + 200000 - 7000 - 9000);
}

TEST_F(TransListPage, PrintAndExportTakeTheListWithItsTitle)
{
    // Text taken from a PDF may be broken by line ends and runs of spaces; simplified() turns each
    // into one space, so that the title can be searched for as a whole.
    const auto pdfText = [](const QString& path) { return PdfText(path).simplified(); };
    // The printer is shared by the whole program. It is reset before use and again after the
    // prints, so that the PDF format does not reach other tests.
    ResetAppPrinter();
    AppPrinter().setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = HomeFolder() + QStringLiteral("/list.pdf");
    Choose(Lister("viewList"), QStringLiteral("이체만 보기"));

    PrintDialogRecorder dialogs;
    dialogs.QueuePdf(pdf);
    // Two windows follow one click, the list's setup and then the print dialog, so both answers
    // are in place before it.
    WhenModal<CListPrintSetup>([](CListPrintSetup& setup) { ClickButton(setup, "printButton"); });
    ClickButton(*page, "printButton");
    QString printed = pdfText(pdf);
    EXPECT_TRUE(printed.contains(QStringLiteral("이체만 보기 (2026/12/1 ~ 2026/12/31)"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("펀드")));

    // The frame's print command prints the same list without the setup.
    QFile::remove(pdf);
    dialogs.QueuePdf(pdf);
    // Sent straight to the page, as the frame would pass it on. No handler waits for a setup
    // window here, because this way of printing must not open one.
    PwMessageEvent command(Msg::Command, Cmd::FilePrint, 0);
    QApplication::sendEvent(page.get(), &command);
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("200,000")));
    ResetAppPrinter();

    ShellRecorder shell;
    ClickButton(*page, "exportButton");
    // The recorder collects what the export asks the desktop to open. The single address must lead
    // to a workbook that exists on disk.
    ASSERT_EQ(shell.urls.size(), 1);
    const QString workbook = QUrl(shell.urls[0]).toLocalFile();
    EXPECT_TRUE(QFileInfo(workbook).fileName().startsWith(QStringLiteral("가계부 내역_"))) << workbook.toStdString();
    EXPECT_TRUE(QFile::exists(workbook));
}

TEST_F(TransListPage, ThePanelOfTheListModeReloadsOnEveryShowing)
{
    QWidget frame;
    frame.resize(1000, 700);
    // The view is a child of frame and also a local object. Declared after frame, it is destroyed
    // first and leaves its parent, so frame does not delete it a second time.
    CChildView view(&frame);
    view.resize(1000, 700);
    frame.show();
    ASSERT_TRUE(view.ShowPanel(CChildView::PanelTransList));
    auto* shown = qobject_cast<CDlgTransList*>(view.CurrentPanel()->GetWnd());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->List()->GetItemCount(), 5 + 13);
    master_data::Booking(QDate(2026, 12, 20), TransType::Expense, lunch, 8000, wallet, -1, 2, QStringLiteral("저녁"));
    // Another panel has to be shown in between; the booking above was made while the list was up,
    // and it is the return to the list that reloads it.
    view.ShowPanel(CChildView::PanelItem);
    view.ShowPanel(CChildView::PanelTransList);
    // The 20th is the latest day, so the new row follows the five of the fixture and takes the
    // place where the total rows began.
    EXPECT_EQ(shown->List()->GetItemText(5, 8), QStringLiteral("저녁"));

    // "멀티지출" enters on today's date; the page shows what was stored.
    bool shownEntry = false;
    WhenModal<CDlgOutgoings>([&](CDlgOutgoings& entry) {
        shownEntry = true;
        EXPECT_EQ(Child<QLineEdit>(entry, "dayEdit")->text(), QStringLiteral("15"));
        auto* grid = Child<CEditList>(entry, "outgoingGrid");
        // Row 0 is filled with keys rather than names, as the grid keeps major, minor and account
        // in key columns.
        grid->SetItemText(0, OutgoingCol::MajorKey, QString::number(food));
        grid->SetItemText(0, OutgoingCol::MinorKey, QString::number(coffee));
        grid->SetItemText(0, OutgoingCol::AccountKey, QString::number(wallet));
        grid->SetItemText(0, OutgoingCol::Memo, QStringLiteral("여럿 입력"));
        grid->SetItemText(0, OutgoingCol::Amount, QStringLiteral("2,000"));
        ClickButton(entry, "saveButton");
    });
    ClickButton(*shown, "multiExpenseButton");
    EXPECT_TRUE(shownEntry);
    QStringList memos;
    for (int row = 0; row < shown->List()->GetItemCount(); ++row)
        memos << shown->List()->GetItemText(row, 8);
    EXPECT_TRUE(memos.contains(QStringLiteral("여럿 입력"))) << "reloaded after the entry";
}

// Balances and names shown beside the list change elsewhere (calendar mode, the categories page);
// showing the panel again, or a many-expense entry, reads them again and keeps what was chosen.
TEST_F(TransListPage, ShowingThePanelAgainRereadsTheAccountAndCategoryLists)
{
    CChildView view;
    view.resize(1000, 700);
    view.show();
    ASSERT_TRUE(view.ShowPanel(CChildView::PanelTransList));
    QWidget* shown = view.CurrentPanel()->GetWnd();
    const auto lister = [shown](const char* name) { return Child<QListWidget>(shown, name); };
    // Gives an empty text unless the current entry is selected too, so a list that kept its
    // position but lost its highlight does not count as chosen.
    const auto chosen = [&lister](const char* name) {
        const QListWidgetItem* item = lister(name)->currentItem();
        return item && item->isSelected() ? item->text() : QString();
    };
    const auto showAgain = [&view] {
        view.ShowPanel(CChildView::PanelItem);
        view.ShowPanel(CChildView::PanelTransList);
    };
    // No filter for total rows is needed, since the views used in this test list only
    // transactions.
    const auto memos = [shown] {
        QStringList texts;
        const CDbListCtrl* list = qobject_cast<CDlgTransList*>(shown)->List();
        for (int row = 0; row < list->GetItemCount(); ++row)
            texts << list->GetItemText(row, 8);
        return texts;
    };

    Choose(lister("viewList"), QStringLiteral("특정 계좌의 거래만 보기"));
    Choose(lister("accountList"), QStringLiteral("은행 > 급여통장 (3,300,000원)"));
    master_data::Booking(QDate(2026, 12, 20), TransType::Income, salary, 100000, -1, bank, 0, QStringLiteral("상여"));
    showAgain();
    // The entry's own text changed with the balance, 3,300,000 + 100,000, so the choice cannot be
    // found again by its old text.
    EXPECT_EQ(chosen("accountList"), QStringLiteral("은행 > 급여통장 (3,400,000원)"));
    EXPECT_EQ(memos(), (QStringList{QStringLiteral("월급"), QStringLiteral("펀드"), QStringLiteral("상여")}));

    WhenModal<CDlgOutgoings>([&](CDlgOutgoings& entry) {
        auto* grid = Child<CEditList>(entry, "outgoingGrid");
        grid->SetItemText(0, OutgoingCol::MajorKey, QString::number(food));
        grid->SetItemText(0, OutgoingCol::MinorKey, QString::number(coffee));
        grid->SetItemText(0, OutgoingCol::AccountKey, QString::number(bank));
        grid->SetItemText(0, OutgoingCol::Amount, QStringLiteral("2,000"));
        ClickButton(entry, "saveButton");
    });
    ClickButton(*shown, "multiExpenseButton");
    // The 2,000 entered from this account brings 3,400,000 down to 3,398,000, and the account
    // stays chosen under its new text.
    EXPECT_EQ(chosen("accountList"), QStringLiteral("은행 > 급여통장 (3,398,000원)"));

    // A major renamed and a minor added on the categories page; the chosen minor stays chosen.
    Choose(lister("viewList"), QStringLiteral("특정 항목의 거래만 보기"));
    Choose(lister("majorList"), QStringLiteral("식비"));
    Choose(lister("minorList"), QStringLiteral("점심"));
    // Both changes bypass the page, which still shows the old name and the old minors until it is
    // shown again.
    ASSERT_TRUE(UpdateItem(QStringLiteral("외식비"), food, 0, QString()));
    master_data::Minor(food, ItemKind::Expense, QStringLiteral("간식"));
    showAgain();
    EXPECT_EQ(chosen("majorList"), QStringLiteral("외식비"));
    EXPECT_EQ(chosen("minorList"), QStringLiteral("점심"));
    EXPECT_EQ(lister("minorList")->findItems(QStringLiteral("간식"), Qt::MatchExactly).size(), 1);
    // The rows must still follow the chosen minor; a fall back to the whole major would list the
    // coffee row too.
    EXPECT_EQ(memos(), QStringList{QStringLiteral("O'Neil 점심")});
}

// In the view of a frame at its least size (about 400 pixels high) the left column neither runs
// off the page nor lays one list over another: the view list gets shorter and scrolls. With room
// it shows every view at once.
TEST_F(TransListPage, TheLeftColumnFitsALowPanel)
{
    for (const int height : {400, 700}) {
        CChildView view;
        view.resize(600, height);
        view.show();
        ASSERT_TRUE(view.ShowPanel(CChildView::PanelTransList));
        // Positions and sizes are not final until the window is on screen, so measuring before
        // this could pass or fail by chance.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        QWidget* shown = view.CurrentPanel()->GetWnd();
        auto* views = Child<QListWidget>(shown, "viewList");
        // The attribute, account and category views, each with its secondary lists.
        for (const int row : {4, 5, 6}) {
            views->setCurrentRow(row);
            QList<QRect> lists;
            for (QListWidget* list : shown->findChildren<QListWidget*>()) {
                // Lists that belong to other views stay children of the page while hidden; their
                // old places say nothing about the layout.
                if (!list->isVisible())
                    continue;
                // The lists may sit in different parent widgets, so each place is mapped to the
                // panel before it is compared.
                const QRect place(list->mapTo(shown, QPoint(0, 0)), list->size());
                EXPECT_TRUE(shown->rect().contains(place)) << qPrintable(list->objectName()) << " in a view " << height << " high";
                // Each list is held against those already collected, so by the end of the loop
                // every visible pair has been compared once.
                for (const QRect& other : std::as_const(lists))
                    EXPECT_FALSE(place.intersects(other)) << qPrintable(list->objectName()) << " over another list, view " << row;
                lists << place;
            }
            // The view list and at least one secondary list must be visible, or the checks for
            // overlap would have had nothing to compare.
            EXPECT_GE(lists.size(), 2);
        }
        QListWidgetItem* last = views->item(views->count() - 1);
        views->scrollToItem(last);
        EXPECT_TRUE(views->viewport()->rect().contains(views->visualItemRect(last))) << "the last view can be reached";
        if (height == 700) {
            // A scroll bar whose maximum is 0 has nowhere to go, which means that all entries fit.
            EXPECT_EQ(views->verticalScrollBar()->maximum(), 0) << "with room, every view at once";
        }
    }
}

// A delete the book refuses says why, in list mode and in the detail list; the book, the
// balances and the lists (list mode's totals too) stay as they were.
class RefusedListDelete : public TransListPage, public ::testing::WithParamInterface<Refusal>
{
protected:
    // Flattens the whole list, total rows included, so that one comparison notices a changed cell,
    // a missing row or a new order.
    static QStringList Texts(const CDbListCtrl& list)
    {
        QStringList texts;
        for (int row = 0; row < list.GetItemCount(); ++row)
            for (int column = 0; column < list.GetColumnCount(); ++column)
                texts << list.GetItemText(row, column);
        return texts;
    }
    // Sorted by key so that two reads of an unchanged book give the same text.
    const QString stored = QStringLiteral("select t_key, t_money, t_memo from t_transfer order by t_key");
};

TEST_P(RefusedListDelete, SaysWhyAndKeepsTheRow)
{
    const QString book = Rows(stored);
    MessageBoxRecorder boxes;
    boxes.SetDefaultAnswer(Mb::IdYes);
    // Makes sure that total rows are there, or comparing the lists would say nothing about keeping
    // them.
    ASSERT_GT(TotalRowCount(), 0);
    const QStringList listed = Texts(*List());
    const QStringList totals = Texts(*Totals());
    List()->SelectItem(RowOf(lunchKey), true);
    {
        // Wraps only the click, so that the queries comparing the book afterwards run undisturbed.
        RefusedWrites refused(GetParam());
        ClickButton(*page, "deleteButton");
    }
    ASSERT_EQ(boxes.Texts().size(), 2) << "the question, then the cause once";
    EXPECT_EQ(boxes.Last(), RefusalText(GetParam()));
    EXPECT_EQ(Rows(stored), book);
    EXPECT_EQ(Balance(wallet), 100000 - 1000 - 9000 + 200000 - 7000);
    EXPECT_EQ(Texts(*List()), listed);
    EXPECT_EQ(Texts(*Totals()), totals);

    // The same refusal is now tried in the detail window, without the page. TearDown resets the
    // pointer again, which does nothing once it is empty.
    page.reset();
    CDlgTransDetail detail(2026, 12, 1, 2026, 12, 31, true, food);
    detail.show();
    ASSERT_EQ(detail.List()->GetItemCount(), 2);
    const QStringList shown = Texts(*detail.List());
    detail.List()->SelectItem(0, true);
    // Drops the two texts of the first half, so that the count below covers this delete alone.
    boxes.Clear();
    {
        RefusedWrites refused(GetParam());
        ClickButton(detail, "deleteButton");
    }
    ASSERT_EQ(boxes.Texts().size(), 2);
    EXPECT_EQ(boxes.Last(), RefusalText(GetParam()));
    EXPECT_EQ(Rows(stored), book);
    EXPECT_EQ(Texts(*detail.List()), shown);
    EXPECT_FALSE(detail.m_bChanged) << "the report need not be built again";
}

// Each refusal becomes a test of its own, with a fresh fixture and book, so one case cannot affect
// the next.
INSTANTIATE_TEST_SUITE_P(Faults, RefusedListDelete, kAllRefusals, RefusalCaseName);

// Entering a row again today when the book refuses it says why; the book, the balances, the list
// and its totals stay as they were.
class RefusedListReentry : public RefusedListDelete
{
};

TEST_P(RefusedListReentry, SaysWhyAndListsNothingNew)
{
    const QString book = Rows(stored);
    MessageBoxRecorder boxes;
    const QStringList listed = Texts(*List());
    const QStringList totals = Texts(*Totals());
    {
        RefusedWrites refused(GetParam());
        // The sixth entry is the one that enters the row again today. Opening the menu selects the
        // row, but that does not alter the cell texts compared below.
        ContextMenu(RowOf(lunchKey), 6);
    }
    // Entering again asks no question first, so the cause is the one box expected, where a delete
    // shows two.
    EXPECT_EQ(boxes.Texts(), QStringList{RefusalText(GetParam())});
    EXPECT_EQ(Rows(stored), book);
    EXPECT_EQ(Balance(wallet), 100000 - 1000 - 9000 + 200000 - 7000);
    EXPECT_EQ(Texts(*List()), listed);
    EXPECT_EQ(Texts(*Totals()), totals);
}

// The derived fixture is a suite of its own: it needs its own instantiation, and it does not run
// the base suite's delete test again.
INSTANTIATE_TEST_SUITE_P(Faults, RefusedListReentry, kAllRefusals, RefusalCaseName);

// A row whose transaction was deleted elsewhere is said so and leaves the list: the book no
// longer holds it.
TEST_F(TransListPage, ARowDeletedElsewhereLeavesTheList)
{
    MessageBoxRecorder boxes;
    boxes.SetDefaultAnswer(Mb::IdYes);
    // Deletes directly in the book. The page is not told, so the row is still listed and can be
    // selected.
    ASSERT_TRUE(DeleteTransfer(loose));
    List()->SelectItem(RowOf(loose), true);
    ClickButton(*page, "deleteButton");
    // The usual question comes first, since the page finds out that the row is gone only when it
    // tries to delete it.
    ASSERT_EQ(boxes.Texts().size(), 2);
    EXPECT_EQ(boxes.Last(), QStringLiteral("선택한 거래를 찾을 수 없습니다. 이미 삭제된 거래입니다."));
    EXPECT_EQ(RowOf(loose), -1);
}

// A list that cannot be read again keeps what it showed, totals and all, and names the book's
// trouble, never the statement.
TEST_F(TransListPage, AFailedRefillKeepsTheListAndNamesTheCause)
{
    MessageBoxRecorder boxes;
    const QStringList memos = Memos();
    const QString totals = Totals()->GetItemText(0, 1);
    {
        // Fails the statement that holds this text, the one that fills the list. A single try
        // shows that the page neither skipped the read nor repeated it.
        ReadFailsOnce failing(QStringLiteral("select t3.*"));
        SetPeriod(QStringLiteral("2026-11-01"), QStringLiteral("2026-11-30"));
        EXPECT_EQ(failing.Tries(), 1);
    }
    EXPECT_EQ(boxes.Texts(), QStringList{ReadFailureText()});
    EXPECT_EQ(Memos(), memos);
    EXPECT_EQ(Totals()->GetItemText(0, 1), totals);
    // The date fields still hold November, so a plain Refresh is enough to fetch it now that the
    // read works; the failure left nothing behind that blocks a later one.
    page->Refresh();
    EXPECT_EQ(Memos(), QStringList{QStringLiteral("지난달")});
}

TEST_F(TransListPage, TheDetailListShowsOneCategoryAndTellsWhetherItChanged)
{
    page.reset();
    // With true the key is a major and the rows of all its minors are listed; with false, as
    // further down, it is a single minor.
    CDlgTransDetail byMajor(2026, 12, 1, 2026, 12, 31, true, food);
    EXPECT_EQ(byMajor.windowTitle(), QStringLiteral("상세 보기"));
    ASSERT_EQ(byMajor.List()->GetItemCount(), 2);
    EXPECT_EQ(byMajor.List()->GetItemText(0, 3), QStringLiteral("점심"));
    EXPECT_EQ(byMajor.List()->GetItemText(1, 3), QStringLiteral("커피"));
    // Without stored widths "참고" shows its notes whole.
    byMajor.show();
    EXPECT_EQ(byMajor.List()->GetItemText(1, 5), QStringLiteral("고정지출(카드)"));
    // Called through the base class, where the function is public; being virtual, it still runs
    // the list's own version.
    EXPECT_GE(byMajor.List()->GetColumnWidth(5), static_cast<const QAbstractItemView*>(byMajor.List())->sizeHintForColumn(5));

    CDlgTransDetail byMinor(2026, 12, 1, 2026, 12, 31, false, coffee);
    byMinor.show();
    ASSERT_EQ(byMinor.List()->GetItemCount(), 1);
    MessageBoxRecorder boxes;
    byMinor.List()->SelectItem(0, true);
    // A refused question and an entry window closed without saving are the two ways to leave
    // without a change, and neither may set the flag.
    boxes.QueueAnswer(Mb::IdNo);
    ClickButton(byMinor, "deleteButton");
    WhenModalOpens([](QWidget* dialog) { Child<QPushButton>(dialog, "closeButton")->click(); });
    ClickButton(byMinor, "modifyButton");
    EXPECT_FALSE(byMinor.m_bChanged) << "nothing changed yet";

    // Moved to another category, the row stays with its new names until the window closes.
    WhenModalOpens([&](QWidget* dialog) {
        auto* transfer = qobject_cast<CDlgTransfer*>(dialog);
        ASSERT_TRUE(transfer);
        // Starts from the form as loaded and replaces just the category, so the other values are
        // saved as they were.
        _tagTransfer form = transfer->GetFormData();
        form.low = lunch;
        transfer->SetFormData(form, false);
        Child<QPushButton>(dialog, "saveButton")->click();
    });
    ClickButton(byMinor, "modifyButton");
    EXPECT_TRUE(byMinor.m_bChanged);
    EXPECT_EQ(byMinor.List()->GetItemText(0, 3), QStringLiteral("점심"));

    // The minor now holds its own lunch of the 13th and the row moved to it, of the 14th, which is
    // therefore index 1.
    CDlgTransDetail again(2026, 12, 1, 2026, 12, 31, false, lunch);
    again.show();
    ASSERT_EQ(again.List()->GetItemCount(), 2);
    again.List()->SelectItem(1, true);
    boxes.QueueAnswer(Mb::IdYes);
    ClickButton(again, "deleteButton");
    EXPECT_TRUE(again.m_bChanged);
    EXPECT_EQ(again.List()->GetItemCount(), 1);
    // Deleting the only card expense takes its 4,500 back and returns the card to 0.
    EXPECT_EQ(Balance(card), 0);
}
