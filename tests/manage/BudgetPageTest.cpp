/*
 * Drives the budget page through its own widgets over a test book, then checks both what the grid
 * shows and what t_buget and t_buget_memo hold. The fixture pins the clock and creates categories
 * first, because the page picks its month from the clock when it opens. Tests type into the grid's
 * cell editor, click buttons by name and read the tables back, which follows an amount from editor
 * to pending cell to stored row. Message boxes are recorded and answered from a queue. The
 * database, options, clock and printer are global, so what a test changes in them must be set
 * before the step that reads it.
 */
#include "app/CChildView.h"
#include "app/CMainFrame.h"
#include "manage/CDlgBuget.h"
#include "manage/CMyEdit.h"
#include "manage/CMyListCtrl.h"
#include "output/AppPrinter.h"
#include "output/CListPrintSetup.h"
#include "output/rules/ListPrintSettings.h"
#include "platform/AppPaths.h"
#include "platform/CIniSection.h"
#include "platform/COption.h"
#include "platform/Clock.h"
#include "platform/Commands.h"
#include "platform/Messages.h"
#include "store/CADODatabase.h"
#include "store/CategoryStore.h"
#include "store/DataHelpers.h"
#include "store/UserDB.h"
#include "tests/store/FailedReads.h"
#include "tests/store/MasterDataBuilders.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ShellRecorder.h"
#include "tests/support/gui/PdfText.h"
#include "tests/support/gui/PrintDialogRecorder.h"
#include "tests/support/gui/WidgetHelpers.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPageSize>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

using book_fixture::Rows;
using namespace master_data;

namespace {
// Rows of the grid under two expense categories.
enum Row { FoodRow = 0, HomeRow = 1, IncomeRow = 2, ExpenseTotalRow = 3, SavingsRow = 5 };

QString Edit(const CDlgBuget& page, const char* name)
{
    const auto* edit = page.findChild<QLineEdit*>(QString::fromLatin1(name));
    // A missing widget gives "(none)", so a renamed edit fails the comparison instead of
    // dereferencing null.
    return edit ? edit->text() : QStringLiteral("(none)");
}

QString Cell(const CDlgBuget& page, int row, int column)
{
    return page.Grid()->GetItemText(row, column);
}

// Types the amount into the row's budget cell and presses Enter.
void TypeBudget(CDlgBuget& page, int row, const QString& amount)
{
    page.Grid()->MoveToCell(row, BudgetColumn::Budget);
    // A failed ASSERT leaves this helper only; the calling test carries on with its next line.
    ASSERT_TRUE(page.Grid()->IsEditorVisible());
    // Typing replaces the amount the cell already had: 70000 typed over 100,000 gives 70,000.
    QTest::keyClicks(page.Grid()->Editor(), amount);
    QTest::keyClick(page.Grid()->Editor(), Qt::Key_Return);
}

// Gives one "item|amount" line per row, sorted by item, so the lines with negative items come
// before the categories. Item -1 is the income line. The expected strings also count on food
// having a lower id than home.
QString StoredBudgets(int yearMonth)
{
    return Rows(QStringLiteral("select item, bmoney from t_buget where yearmonth=%1 order by item").arg(yearMonth));
}

// A book with two majors of expenses and a source of income; the clock on 15 December 2026.
class BudgetPage : public MasterDataTest
{
protected:
    // The two expense majors become grid rows 0 and 1, which the Row constants depend on. A test
    // that adds another major shifts the rows below and cannot use those constants.
    void SetUp() override
    {
        MasterDataTest::SetUp();
        Clock::SetFixed(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
        food = Major(ItemKind::Expense, QStringLiteral("식비"), 0);
        // Budgets belong to majors, while transactions are booked on minors: what is spent on
        // lunch appears in the row of food.
        lunch = Minor(food, ItemKind::Expense, QStringLiteral("점심"));
        home = Major(ItemKind::Expense, QStringLiteral("주거"), 1);
        pay = Minor(Major(ItemKind::Income, QStringLiteral("근로소득")), ItemKind::Income, QStringLiteral("급여"));
    }

    // Opening is separate from SetUp so that a test can first add rows, move the clock or set
    // options; the page shows the state it finds here.
    CDlgBuget& Open()
    {
        page = std::make_unique<CDlgBuget>();
        page->show();
        return *page;
    }

    int food = 0, lunch = 0, home = 0, pay = 0;
    // Owned by the fixture, so the page outlives the recorders declared inside a test body.
    std::unique_ptr<CDlgBuget> page;
};
}

// Follows one typed budget and a memo from December to January and back, with no message box on
// the way.
TEST_F(BudgetPage, TypedBudgetIsSavedWithoutAskingWhenTheMonthChanges)
{
    // The November amount should land in the last of the three past-month columns, the December
    // ones in the column of actual sums.
    Transaction(QDate(2026, 11, 3), lunch, 1, 30000);
    Transaction(QDate(2026, 12, 3), lunch, 1, 45000);
    Transaction(QDate(2026, 12, 10), pay, 0, 2000000);
    MessageBoxRecorder boxes;
    CDlgBuget& shown = Open();
    EXPECT_EQ(Edit(shown, "startDateEdit"), QStringLiteral("2026-12-01"));
    EXPECT_EQ(Edit(shown, "endDateEdit"), QStringLiteral("2026-12-31"));
    QStringList headings;
    for (int column = 0; column < shown.Grid()->GetColumnCount(); ++column)
        headings << shown.Grid()->GetColumnHeading(column);
    // Columns 1 to 3 are the three months before the one shown, column 4 its budget, column 5 its
    // actual sum, then the remainder and the percentage.
    EXPECT_EQ(headings, (QStringList{QStringLiteral("항목"), QStringLiteral("2026년 9월 결산"), QStringLiteral("2026년 10월 결산"),
                                     QStringLiteral("2026년 11월 결산"), QStringLiteral("2026년 12월 예산"), QStringLiteral("2026년 12월 결산"),
                                     QStringLiteral("잔액"), QStringLiteral("퍼센트")}));
    EXPECT_EQ(Cell(shown, FoodRow, 3), QStringLiteral("30,000"));
    EXPECT_EQ(Cell(shown, FoodRow, 5), QStringLiteral("45,000"));
    // Totals grey across, the budget column light yellow, the rest white.
    ListColor color = 0;
    // The colour is compared only after the call returned true; a false return, as for the actual
    // sum below, means the cell has no colour of its own.
    EXPECT_TRUE(shown.Grid()->GetDrawColor(ExpenseTotalRow, 0, &color) && color == ListRgb(192, 192, 192));
    EXPECT_TRUE(shown.Grid()->GetDrawColor(ExpenseTotalRow, 4, &color) && color == ListRgb(192, 192, 192));
    EXPECT_TRUE(shown.Grid()->GetDrawColor(FoodRow, 4, &color) && color == ListRgb(255, 255, 200));
    EXPECT_FALSE(shown.Grid()->GetDrawColor(FoodRow, 5, &color));
    EXPECT_FALSE(shown.IsUnsaved());

    TypeBudget(shown, FoodRow, QStringLiteral("300000"));
    EXPECT_EQ(Cell(shown, FoodRow, 4), QStringLiteral("300,000"));
    EXPECT_FALSE(shown.Grid()->IsEditorVisible());
    // Enter writes the cell and not the book; the amount stays pending until a save or a change of
    // month.
    EXPECT_TRUE(shown.IsUnsaved());
    // The line break and the single quotes must survive the trip through the SQL statement that
    // stores the memo.
    const QString memo = QStringLiteral("외식 줄이기\n'보너스'는 저축");
    shown.MemoEdit()->setPlainText(memo);

    ClickButton(shown, "nextMonthButton");
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char('\n')).toStdString();
    // A save writes a row for each line that can be edited, the empty ones with 0. The three
    // computed lines are not stored.
    EXPECT_EQ(StoredBudgets(202612), QStringLiteral("-2|0\n-1|0\n%1|300000\n%2|0").arg(food).arg(home));
    EXPECT_EQ(Rows(QStringLiteral("select bmemo from t_buget_memo where yearmonth=202612")), memo);
    EXPECT_FALSE(shown.IsUnsaved());
    EXPECT_EQ(Edit(shown, "startDateEdit"), QStringLiteral("2027-01-01"));
    EXPECT_EQ(shown.Grid()->GetColumnHeading(4), QStringLiteral("2027년 1월 예산"));
    // Seen from January, December has moved to column 3 and brings its actual sum of 45,000 along.
    EXPECT_EQ(Cell(shown, FoodRow, 3), QStringLiteral("45,000"));
    EXPECT_EQ(Cell(shown, FoodRow, 4), QString());
    EXPECT_TRUE(shown.MemoEdit()->toPlainText().isEmpty());

    ClickButton(shown, "previousMonthButton");
    // Going back leaves January without rows: a month with nothing pending is not written, not
    // even with zeros.
    EXPECT_EQ(StoredBudgets(202701), QString()) << "nothing was pending for January";
    EXPECT_EQ(Cell(shown, FoodRow, 4), QStringLiteral("300,000"));
    // 300,000 budgeted less 45,000 spent leaves 255,000, and 45,000 / 300,000 is 15 %.
    EXPECT_EQ(Cell(shown, FoodRow, 6), QStringLiteral("255,000"));
    EXPECT_EQ(Cell(shown, FoodRow, 7), QStringLiteral("15 %"));
    EXPECT_EQ(shown.MemoEdit()->toPlainText(), memo);
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// A budget typed or calculated into a cell is stored as the cell shows it: what the book cannot
// keep (past 15 digits or 4 decimals) is refused as it is typed or computed.
TEST_F(BudgetPage, TypedAndCalculatedBudgetsReadBackAsShown)
{
    MessageBoxRecorder boxes;
    CDlgBuget& shown = Open();
    // Of the 17 digits typed, the 6 and 7 at the end are refused, which leaves 15.
    TypeBudget(shown, FoodRow, QStringLiteral("12345678901234567"));
    EXPECT_EQ(Cell(shown, FoodRow, 4), QStringLiteral("123,456,789,012,345"));
    // The fifth and sixth decimals are refused rather than rounded, so the cell shows 0.1234.
    TypeBudget(shown, HomeRow, QStringLiteral("0.123456"));
    EXPECT_EQ(Cell(shown, HomeRow, 4), QStringLiteral("0.1234"));
    ClickButton(shown, "saveAllButton");
    EXPECT_EQ(StoredBudgets(202612), QStringLiteral("-2|0\n-1|0\n%1|123456789012345\n%2|0.1234").arg(food).arg(home));
    EXPECT_EQ(Cell(shown, FoodRow, 4), QStringLiteral("123,456,789,012,345"));
    EXPECT_EQ(Cell(shown, HomeRow, 4), QStringLiteral("0.1234"));

    // The cell's calculator: a sum the book cannot keep leaves the amount, one it keeps replaces it.
    shown.Grid()->MoveToCell(HomeRow, BudgetColumn::Budget);
    CDbEdit* editor = shown.Grid()->Editor();
    // The first sum is 0.12345, five decimals, and is not taken over. The second is
    // 1234567890.1235, which fits the rule and becomes the text of the editor.
    for (const char* formula : {"0.1234+0.00005", "1234567890.1234+0.0001"}) {
        // The handler has to be in place before the key is pressed, because the key click does not
        // return until the calculator has closed.
        WhenModalOpens([formula = QString::fromLatin1(formula)](QWidget* calc) {
            auto* edit = Child<QLineEdit>(calc, "formulaEdit");
            edit->setText(formula);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QTest::keyClick(editor, Qt::Key_Asterisk, Qt::KeypadModifier);
        // The calculator takes the focus from the cell editor, yet the edit must still be open
        // afterwards to receive the result.
        EXPECT_TRUE(editor->isVisible());
    }
    EXPECT_EQ(editor->text(), QStringLiteral("1,234,567,890.1235"));
    QTest::keyClick(editor, Qt::Key_Return);
    ClickButton(shown, "saveAllButton");
    EXPECT_EQ(StoredBudgets(202612), QStringLiteral("-2|0\n-1|0\n%1|123456789012345\n%2|1234567890.1235").arg(food).arg(home));
    EXPECT_EQ(Cell(shown, HomeRow, 4), QStringLiteral("1,234,567,890.1235"));
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char('\n')).toStdString();
}

// With the two-decimal option a budget of 5,555.5555 shows as 5,555.56. A save keeps what the
// person left alone to all four decimals: a cell never opened, a cell opened and left, a copy of
// the month before; a budget typed with four decimals is stored with them.
TEST_F(BudgetPage, TheTwoDecimalOptionNeverChangesAnUntouchedBudget)
{
    // Set before the page opens, since the cells are formatted while the month is loaded.
    g_optDollorDot.SetInt(1);
    ASSERT_TRUE(book_fixture::Run({QStringLiteral("insert into t_buget (yearmonth, item, bmoney) values (202612, %1, 5555.5555)").arg(food),
                                   QStringLiteral("insert into t_buget (yearmonth, item, bmoney) values (202612, %1, 1234.5678)").arg(home),
                                   QStringLiteral("insert into t_buget (yearmonth, item, bmoney) values (202611, %1, 7777.7777)").arg(food)}));
    MessageBoxRecorder boxes;
    CDlgBuget& shown = Open();
    EXPECT_EQ(Cell(shown, FoodRow, 4), QStringLiteral("5,555.56"));
    EXPECT_EQ(Cell(shown, HomeRow, 4), QStringLiteral("1,234.57"));
    shown.Grid()->MoveToCell(HomeRow, BudgetColumn::Budget);
    // Enter without typing: the editor held the rounded 1,234.57, and writing that text back as an
    // amount would lose the stored 1234.5678.
    QTest::keyClick(shown.Grid()->Editor(), Qt::Key_Return);
    EXPECT_EQ(Cell(shown, HomeRow, 4), QStringLiteral("1,234.57"));
    // A typed amount keeps its four decimals on screen as well; the rounding applies to amounts
    // loaded from the book.
    TypeBudget(shown, IncomeRow, QStringLiteral("2000000.1234"));
    EXPECT_EQ(Cell(shown, IncomeRow, 4), QStringLiteral("2,000,000.1234"));
    ClickButton(shown, "saveAllButton");
    EXPECT_EQ(StoredBudgets(202612), QStringLiteral("-2|0\n-1|2000000.1234\n%1|5555.5555\n%2|1234.5678").arg(food).arg(home));
    EXPECT_EQ(Cell(shown, FoodRow, 4), QStringLiteral("5,555.56"));

    // The month already has budgets, so the copy asks; the answer must be queued before the click.
    boxes.QueueAnswer(Mb::IdYes);
    ClickButton(shown, "prevBudgetButton");
    EXPECT_EQ(Cell(shown, FoodRow, 4), QStringLiteral("7,777.78"));
    ClickButton(shown, "saveAllButton");
    // The copy replaces the whole month. November has a budget for food alone, so the income and
    // home go to 0, and food is stored as 7777.7777 although its cell showed 7,777.78.
    EXPECT_EQ(StoredBudgets(202612), QStringLiteral("-2|0\n-1|0\n%1|7777.7777\n%2|0").arg(food).arg(home));
    EXPECT_EQ(boxes.Texts().size(), 1) << "the copy's question only";
}

// A book of an earlier build holds a budget of 123456789012345 as 123456789012345.015625, shown
// as 123,456,789,012,345.02. Its cell cut by deleting digits but still outside the rule is
// refused at the save with a message; cut into the rule it is stored as it shows.
TEST_F(BudgetPage, ABudgetOfAnEarlierBuildIsCutIntoTheRuleByDeletingDigits)
{
    // Doubles of this size lie 1/64 = 0.015625 apart, so this is the very next value after
    // 123456789012345. It is held exactly, which is why the query further down can compare it with
    // an equals sign.
    ASSERT_TRUE(book_fixture::Run(
        {QStringLiteral("insert into t_buget (yearmonth, item, bmoney) values (202612, %1, 123456789012345.015625)").arg(home)}));
    MessageBoxRecorder boxes;
    CDlgBuget& shown = Open();
    ASSERT_EQ(Cell(shown, HomeRow, 4), QStringLiteral("123,456,789,012,345.02"));
    shown.Grid()->MoveToCell(HomeRow, BudgetColumn::Budget);
    CDbEdit* editor = shown.Grid()->Editor();
    // The cursor goes right behind the decimal point, so Backspace deletes the point and the two
    // decimals join the whole number, making 17 digits.
    editor->setCursorPosition(static_cast<int>(editor->text().indexOf(QLatin1Char('.'))) + 1);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(Cell(shown, HomeRow, 4), QStringLiteral("12,345,678,901,234,502"));
    ClickButton(shown, "saveAllButton");
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("주거 예산을 저장하지 못했습니다.\n\n") + AmountRuleText()});
    // The refused save must leave the old amount in the book untouched, and the edit stays
    // pending.
    EXPECT_EQ(Rows(QStringLiteral("select bmoney=123456789012345.015625 from t_buget where item=%1").arg(home)), QStringLiteral("1"));
    EXPECT_TRUE(shown.IsUnsaved());

    shown.Grid()->MoveToCell(HomeRow, BudgetColumn::Budget);
    // Moves to the end without selecting. Two Backspaces then take off the trailing 02, and the 15
    // digits of 123456789012345 remain.
    editor->end(false);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(Cell(shown, HomeRow, 4), QStringLiteral("123,456,789,012,345"));
    ClickButton(shown, "saveAllButton");
    EXPECT_EQ(StoredBudgets(202612), QStringLiteral("-2|0\n-1|0\n%1|0\n%2|123456789012345").arg(food).arg(home));
    // The count is still one, so the second save raised no message.
    EXPECT_EQ(boxes.Texts().size(), 1);
}

// A copy of last month's budget is pending like a typed one: leaving the panel or the month stores
// it. Over a budget the month already has, the copy asks first.
TEST_F(BudgetPage, CopiedBudgetIsKeptAndCopyingOverABudgetAsks)
{
    // Only November gets budgets; December starts empty, which is the case where the copy does not
    // ask.
    ASSERT_TRUE(book_fixture::Run({QStringLiteral("insert into t_buget (yearmonth, item, bmoney) values (202611, %1, 100000)").arg(food),
                                   QStringLiteral("insert into t_buget (yearmonth, item, bmoney) values (202611, %1, 500000)").arg(home)}));
    QWidget frame;
    frame.resize(1100, 600);
    // The view is a stack object with the frame as parent. Declared after the frame, it is
    // destroyed first and removes itself from the frame's children; the other order would have the
    // frame delete it.
    CChildView view(&frame);
    view.resize(1100, 600);
    frame.show();
    ASSERT_TRUE(view.ShowPanel(CChildView::PanelBudget));
    // This pointer is used across the panel switches below, so the test depends on the view
    // keeping the same page object and not building a new one.
    auto* shown = qobject_cast<CDlgBuget*>(view.CurrentPanel()->GetWnd());
    ASSERT_TRUE(shown);
    MessageBoxRecorder boxes;
    const QString question = QStringLiteral("이 달의 예산을 전 달 예산으로 바꾸시겠습니까?");
    const QString copied = QStringLiteral("-2|0\n-1|0\n%1|100000\n%2|500000").arg(food).arg(home);

    ClickButton(*shown, "prevBudgetButton");
    EXPECT_TRUE(boxes.Texts().isEmpty()) << "no budget to copy over";
    EXPECT_EQ(Cell(*shown, FoodRow, 4), QStringLiteral("100,000"));
    EXPECT_EQ(Cell(*shown, ExpenseTotalRow, 4), QStringLiteral("600,000"));
    EXPECT_TRUE(shown->IsUnsaved());
    // Switching to another panel is the save here; no button is pressed.
    view.ShowPanel(CChildView::PanelItem);
    EXPECT_EQ(StoredBudgets(202612), copied);
    view.ShowPanel(CChildView::PanelBudget);
    EXPECT_EQ(Cell(*shown, HomeRow, 4), QStringLiteral("500,000")) << "shown again from the book";

    // Saving 70,000 gives December a budget of its own, so from here on the copy has something to
    // overwrite and asks.
    TypeBudget(*shown, FoodRow, QStringLiteral("70000"));
    ClickButton(*shown, "saveAllButton");
    // The answer No must leave both the cell and the saved state as they were.
    boxes.QueueAnswer(Mb::IdNo);
    ClickButton(*shown, "prevBudgetButton");
    EXPECT_EQ(boxes.Texts(), QStringList{question});
    EXPECT_EQ(Cell(*shown, FoodRow, 4), QStringLiteral("70,000"));
    EXPECT_FALSE(shown->IsUnsaved());

    boxes.QueueAnswer(Mb::IdYes);
    ClickButton(*shown, "prevBudgetButton");
    EXPECT_EQ(Cell(*shown, FoodRow, 4), QStringLiteral("100,000"));
    // This time the change of month stores the copy, which puts 100000 back over the saved 70000.
    ClickButton(*shown, "nextMonthButton");
    EXPECT_EQ(StoredBudgets(202612), copied);
    EXPECT_EQ(boxes.Texts(), (QStringList{question, question}));
}

namespace {
// Columns 4 to 7 (budget, actual, remaining, percentage) of every row, after its name.
QStringList BudgetCells(const CDlgBuget& page)
{
    // The name leads each line, so a row that is missing or out of order shows up in the
    // comparison as well as a wrong amount.
    QStringList rows;
    for (int row = 0; row < page.Grid()->GetItemCount(); ++row) {
        QStringList cells{Cell(page, row, 0)};
        for (int column = BudgetColumn::Budget; column <= BudgetColumn::Percent; ++column)
            cells << Cell(page, row, column);
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows;
}

// The computed rows of the budget column from the cells it shows: the expense total, and the two
// balances when there is an income budget (empty otherwise).
QStringList ComputedFromShown(const CDlgBuget& page)
{
    // Adds up the text on screen, not the stored amounts, so a total that disagrees with the
    // visible cells is caught.
    double expenses = 0, income = 0, savings = 0;
    for (int row = 0; row < page.Grid()->GetItemCount(); ++row) {
        // Rows are told apart by item data and not by position, which keeps this right for any
        // number of categories. Computed rows match none of the branches and so do not enter their
        // own sums.
        const auto item = page.Grid()->GetItemData(row);
        const double amount = MoneyStrToDouble(Cell(page, row, BudgetColumn::Budget));
        if (item >= 0)
            expenses += amount;
        else if (item == BudgetRow::Income)
            income = amount;
        else if (item == BudgetRow::Savings)
            savings = amount;
    }
    // For 4,100,000 income and 670,000 expenses without savings, both balances are 3,430,000.
    // Without an income budget the page leaves the two cells blank, hence the empty strings.
    return {FormatMoney(expenses), income > 0 ? FormatMoney(income - expenses) : QString(),
            income > 0 ? FormatMoney(income - expenses - savings) : QString()};
}

QStringList ComputedShown(const CDlgBuget& page)
{
    // Collected in the order total, balance, net, the same as in ComputedFromShown, wherever the
    // rows stand. A row that is absent makes the list shorter and the comparison fail.
    QStringList cells;
    for (const int item : {BudgetRow::ExpenseTotal, BudgetRow::Balance, BudgetRow::Net})
        for (int row = 0; row < page.Grid()->GetItemCount(); ++row)
            if (page.Grid()->GetItemData(row) == item)
                cells << Cell(page, row, BudgetColumn::Budget);
    return cells;
}
}

// September has budgets for food, taxes and the income; August for food and housing. The copy
// makes September's column August's row for row, the totals add up what it shows, and saving
// stores exactly that.
TEST_F(BudgetPage, CopiedBudgetReplacesTheMonthRowForRow)
{
    // Replaces the December clock of the fixture; it works because the page is not open yet.
    Clock::SetFixed(QDateTime(QDate(2026, 9, 15), QTime(9, 0)));
    const int rent = Minor(home, ItemKind::Expense, QStringLiteral("월세"));
    // This third major pushes the income line and those after it down by one, so the test compares
    // whole rows instead of using the Row constants.
    const int tax = Major(ItemKind::Expense, QStringLiteral("세금"), 2);
    const int incomeTax = Minor(tax, ItemKind::Expense, QStringLiteral("소득세"));
    Transaction(QDate(2026, 9, 3), lunch, 1, 720000);
    Transaction(QDate(2026, 9, 4), rent, 1, 1200000);
    Transaction(QDate(2026, 9, 5), incomeTax, 1, 52000);
    Transaction(QDate(2026, 9, 10), pay, 0, 3800000);
    const auto budget = [](int yearMonth, int item, int amount) {
        return QStringLiteral("insert into t_buget (yearmonth, item, bmoney) values (%1, %2, %3)").arg(yearMonth).arg(item).arg(amount);
    };
    // The two months overlap in food alone. A copy that merged them would leave the 70,000 for tax
    // or the 4,100,000 income standing.
    ASSERT_TRUE(book_fixture::Run({budget(202609, food, 600000), budget(202609, tax, 70000), budget(202609, BudgetRow::Income, 4100000),
                                   budget(202608, food, 650000), budget(202608, home, 800000)}));
    MessageBoxRecorder boxes;
    CDlgBuget& shown = Open();
    ASSERT_EQ(shown.Grid()->GetColumnHeading(4), QStringLiteral("2026년 9월 예산"));
    // Before the copy: 600,000 + 70,000 = 670,000 of expenses, and 4,100,000 - 670,000 =
    // 3,430,000.
    ASSERT_EQ(ComputedShown(shown), (QStringList{QStringLiteral("670,000"), QStringLiteral("3,430,000"), QStringLiteral("3,430,000")}));

    boxes.QueueAnswer(Mb::IdYes);
    ClickButton(shown, "prevBudgetButton");
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("이 달의 예산을 전 달 예산으로 바꾸시겠습니까?")});
    const QStringList copied = BudgetCells(shown);
    // Food: 650,000 - 720,000 = -70,000, and 720,000 / 650,000 rounds to 111 %. A row without a
    // budget has a remainder but no percentage. The actual balance is 3,800,000 - 1,972,000 =
    // 1,828,000. Joined into one string, a failure prints as lines of the grid.
    EXPECT_EQ(copied.join(QLatin1Char('\n')).toStdString(), QStringList({
        QStringLiteral("식비 | 650,000 | 720,000 | -70,000 | 111 %"),
        QStringLiteral("주거 | 800,000 | 1,200,000 | -400,000 | 150 %"),
        QStringLiteral("세금 |  | 52,000 | -52,000 | "),
        QStringLiteral("[수입합계] |  | 3,800,000 | -3,800,000 | "),
        QStringLiteral("[지출합계] | 1,450,000 | 1,972,000 | -522,000 | 136 %"),
        QStringLiteral("[수입-지출] |  | 1,828,000 |  | "),
        QStringLiteral("[저축,투자이체] |  |  |  | "),
        QStringLiteral("[수입-지출-저축,투자이체] |  | 1,828,000 |  | "),
    }).join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(ComputedShown(shown), ComputedFromShown(shown));
    EXPECT_TRUE(shown.IsUnsaved());

    ClickButton(shown, "saveAllButton");
    // Tax and the income had budgets in September; the save overwrites them with 0, so they do not
    // come back at the next load.
    EXPECT_EQ(StoredBudgets(202609), QStringLiteral("-2|0\n-1|0\n%1|650000\n%2|800000\n%3|0").arg(food).arg(home).arg(tax));
    EXPECT_EQ(BudgetCells(shown), copied) << "shown again from the book";
    // Leaving the month and returning loads it again, which proves that the grid matches the book
    // and not just its own memory.
    ClickButton(shown, "nextMonthButton");
    ClickButton(shown, "previousMonthButton");
    EXPECT_EQ(BudgetCells(shown), copied);
    EXPECT_EQ(ComputedShown(shown), ComputedFromShown(shown));
    EXPECT_EQ(boxes.Texts().size(), 1);
}

// With the basis day 31 February's accounting month runs from 1 to 30 March and March's from
// 31 March: two months, each with its own budget.
TEST_F(BudgetPage, BasisDay31KeepsFebruaryAndMarchApart)
{
    // The page derives its month from the basis day and the clock together, so both are set before
    // it opens.
    g_optBasisDay.SetInt(31);
    Clock::SetFixed(QDateTime(QDate(2023, 3, 15), QTime(9, 0)));
    // One amount on each side of the border: 10 March still belongs to February's accounting
    // month, 31 March opens the next.
    Transaction(QDate(2023, 3, 10), lunch, 1, 5000);
    Transaction(QDate(2023, 3, 31), lunch, 1, 7000);
    CDlgBuget& shown = Open();
    EXPECT_EQ(Edit(shown, "startDateEdit"), QStringLiteral("2023-03-01"));
    EXPECT_EQ(Edit(shown, "endDateEdit"), QStringLiteral("2023-03-30"));
    EXPECT_EQ(shown.Grid()->GetColumnHeading(4), QStringLiteral("2023년 2월 예산"));
    EXPECT_EQ(Cell(shown, FoodRow, 5), QStringLiteral("5,000"));
    TypeBudget(shown, FoodRow, QStringLiteral("100"));

    ClickButton(shown, "nextMonthButton");
    EXPECT_EQ(Edit(shown, "startDateEdit"), QStringLiteral("2023-03-31"));
    EXPECT_EQ(shown.Grid()->GetColumnHeading(4), QStringLiteral("2023년 3월 예산"));
    // February's 5,000 moves to the past-month column, while the budget cell is empty: the 100
    // typed for February does not show under March.
    EXPECT_EQ(Cell(shown, FoodRow, 3), QStringLiteral("5,000"));
    EXPECT_EQ(Cell(shown, FoodRow, 5), QStringLiteral("7,000"));
    EXPECT_EQ(Cell(shown, FoodRow, 4), QString());
    TypeBudget(shown, FoodRow, QStringLiteral("200"));

    ClickButton(shown, "previousMonthButton");
    EXPECT_EQ(shown.Grid()->GetColumnHeading(4), QStringLiteral("2023년 2월 예산"));
    EXPECT_EQ(Cell(shown, FoodRow, 4), QStringLiteral("100"));
    // If both periods were stored under one month number, the second save would replace the first
    // and a single row would come back.
    EXPECT_EQ(Rows(QStringLiteral("select yearmonth, bmoney from t_buget where item=%1 order by yearmonth").arg(food)),
              QStringLiteral("202302|100\n202303|200"));
}

// The options' refresh saves a pending budget under the month it was typed for, whatever the new
// basis day makes of the start date.
TEST_F(BudgetPage, PendingBudgetStaysInItsMonthWhenTheBasisDayChanges)
{
    Clock::SetFixed(QDateTime(QDate(2023, 3, 15), QTime(9, 0)));
    CDlgBuget& shown = Open();
    ASSERT_EQ(shown.Grid()->GetColumnHeading(4), QStringLiteral("2023년 3월 예산"));
    TypeBudget(shown, FoodRow, QStringLiteral("300"));
    // An amount still being typed counts as well.
    shown.Grid()->MoveToCell(HomeRow, BudgetColumn::Budget);
    // No Enter follows, so the 40 exists only in the open editor when the reload begins.
    QTest::keyClicks(shown.Grid()->Editor(), QStringLiteral("40"));

    // With basis day 31 the page's month turns from March into February. Were the month worked out
    // again before saving, the amounts would land under 202302.
    g_optBasisDay.SetInt(31);
    shown.Reload();
    // The zero rows that a save writes are filtered out, and the month is selected too, so a
    // budget filed under the wrong month is visible.
    EXPECT_EQ(Rows(QStringLiteral("select yearmonth, item, bmoney from t_buget where bmoney<>0 order by item")),
              QStringLiteral("202303|%1|300\n202303|%2|40").arg(food).arg(home));
    EXPECT_EQ(shown.Grid()->GetColumnHeading(4), QStringLiteral("2023년 2월 예산"));
    EXPECT_EQ(Edit(shown, "endDateEdit"), QStringLiteral("2023-03-30"));
    EXPECT_EQ(Cell(shown, FoodRow, 4), QString());
    EXPECT_FALSE(shown.IsUnsaved());
}

TEST_F(BudgetPage, FailedSaveKeepsTheMonthAndWhatWasTyped)
{
    CDlgBuget& shown = Open();
    TypeBudget(shown, FoodRow, QStringLiteral("1000"));
    // Makes the inserts into t_buget fail while reads still work. It is set after typing and stays
    // on the global database until it is cleared below.
    g_db.SetFailureInjection([](const QString& statement) { return statement.startsWith(QLatin1String("insert into t_buget")); });
    MessageBoxRecorder boxes;
    ClickButton(shown, "nextMonthButton");
    EXPECT_EQ(boxes.Last(), QStringLiteral("예산 저장에 실패하였습니다."));
    // A failed save also stops the change of month; moving on would drop the typed amount.
    EXPECT_EQ(shown.Grid()->GetColumnHeading(4), QStringLiteral("2026년 12월 예산"));
    EXPECT_EQ(Cell(shown, FoodRow, 4), QStringLiteral("1,000"));
    EXPECT_TRUE(shown.IsUnsaved());

    g_db.SetFailureInjection({});
    // The same click now succeeds with no retyping, so the pending amount survived the failure.
    ClickButton(shown, "nextMonthButton");
    EXPECT_EQ(shown.Grid()->GetColumnHeading(4), QStringLiteral("2027년 1월 예산"));
    EXPECT_EQ(Rows(QStringLiteral("select bmoney from t_buget where yearmonth=202612 and item=%1").arg(food)), QStringLiteral("1000"));
}

// A month whose budgets cannot be read shows none of its rows and saves nothing: no empty cell
// is stored over its budget, no empty memo over its memo. Read again, it is all there.
TEST_F(BudgetPage, AMonthThatCannotBeReadIsNotSavedOver)
{
    CDlgBuget& shown = Open();
    TypeBudget(shown, FoodRow, QStringLiteral("1000"));
    shown.MemoEdit()->setPlainText(QStringLiteral("12월"));
    ClickButton(shown, "saveAllButton");
    // A snapshot of both tables, compared after the failed read to show that nothing was written.
    const QString book = StoredBudgets(202612) + Rows(QStringLiteral("select * from t_buget_memo"));

    MessageBoxRecorder boxes;
    {
        // The block limits the failure to this one reload; the later visit to the month must be
        // able to read it.
        ReadFailsOnce failing(QStringLiteral("select item, bmoney from t_buget"));
        shown.Reload();
    }
    EXPECT_EQ(boxes.Texts(), QStringList{ReadFailureText()});
    EXPECT_EQ(shown.Grid()->GetItemCount(), 0);
    // With the memo disabled, nothing can be typed for a month whose stored memo is not on screen.
    EXPECT_FALSE(shown.MemoEdit()->isEnabled());
    // Tries both ways to trigger a save, the button and leaving the month, while the grid is
    // empty. Coming back then loads December normally.
    ClickButton(shown, "saveAllButton");
    ClickButton(shown, "nextMonthButton");
    ClickButton(shown, "previousMonthButton");
    EXPECT_EQ(StoredBudgets(202612) + Rows(QStringLiteral("select * from t_buget_memo")), book);
    EXPECT_EQ(Cell(shown, FoodRow, 4), QStringLiteral("1,000"));
    EXPECT_EQ(shown.MemoEdit()->toPlainText(), QStringLiteral("12월"));
    EXPECT_EQ(boxes.Texts().size(), 1);
}

TEST_F(BudgetPage, PrintsAndExportsTheGridWithItsTitle)
{
    // Text taken from a PDF may be broken over lines; simplified() turns each run of white space
    // into one blank so that phrases can be searched.
    const auto pdfText = [](const QString& path) { return PdfText(path).simplified(); };
    CDlgBuget& shown = Open();
    TypeBudget(shown, FoodRow, QStringLiteral("300000"));
    // The printer object is shared by the program, so it is reset before use and again afterwards;
    // the PDF format would otherwise carry over into later printing.
    ResetAppPrinter();
    AppPrinter().setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = HomeFolder() + QStringLiteral("/budget.pdf");

    PrintDialogRecorder dialogs;
    dialogs.QueuePdf(pdf);
    // Both answers, the PDF path and the click in the setup, are prepared before the print button
    // is pressed, because the dialogs open inside that click.
    WhenModal<CListPrintSetup>([](CListPrintSetup& setup) { ClickButton(setup, "printButton"); });
    ClickButton(shown, "printButton");
    const QString printed = pdfText(pdf);
    EXPECT_TRUE(printed.contains(QStringLiteral("2026년 12월 예산/결산"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("300,000")));

    // The frame's print command prints the same grid without the setup.
    QFile::remove(pdf);
    dialogs.QueuePdf(pdf);
    PwMessageEvent command(Msg::Command, Cmd::FilePrint, 0);
    // sendEvent handles the command before it returns, so the PDF can be read on the next line.
    QApplication::sendEvent(&shown, &command);
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("[수입-지출-저축,투자이체]")));
    ResetAppPrinter();

    ShellRecorder shell;
    ClickButton(shown, "exportButton");
    // The export passes the finished workbook to the shell; the recorder keeps the address, which
    // leads to the file.
    ASSERT_EQ(shell.urls.size(), 1);
    const QString workbook = QUrl(shell.urls[0]).toLocalFile();
    QProcess unzip;
    // A workbook is a zip archive, and -p writes the named sheet to standard output. The test
    // needs the unzip program on the machine.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), workbook, QStringLiteral("xl/worksheets/sheet1.xml")});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    const QString sheet = QString::fromUtf8(unzip.readAllStandardOutput());
    // The first row of the grid is sheet row 4: its name a text, its budget a number.
    const QRegularExpressionMatch budget = QRegularExpression(QStringLiteral("<c r=\"E4\"([^>]*)><v>([^<]*)</v>")).match(sheet);
    ASSERT_TRUE(budget.hasMatch()) << sheet.toStdString();
    // In sheet XML t="s" marks a shared text, so a cell without it holds a number that a
    // spreadsheet can add up.
    EXPECT_FALSE(budget.captured(1).contains(QStringLiteral("t=\"s\"")));
    EXPECT_EQ(budget.captured(2), QStringLiteral("300000"));
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"A4\"[^>]*t=\"s\""))));
}

// At a 12-point list font with 25 mm margins the titles of the month's budget and actual sums
// printed alike, as "2026년 12월 …": each title now prints whole.
TEST_F(BudgetPage, PrintedTitlesReadApartAtLargeFonts)
{
    // Loaded first and then changed, so the other print settings keep their values when the whole
    // set is saved.
    ListPrintSettings values = LoadListPrintSettings();
    values.listSize = 12;
    values.margins.left = values.margins.right = 25;
    SaveListPrintSettings(values);
    CDlgBuget& shown = Open();
    TypeBudget(shown, FoodRow, QStringLiteral("1234567"));
    ResetAppPrinter();
    AppPrinter().setOutputFormat(QPrinter::PdfFormat);
    // The paper size is fixed because the room for the columns, and with it the fitting of the
    // titles, depends on it.
    AppPrinter().setPageSize(QPageSize(QPageSize::A4));
    const QString pdf = HomeFolder() + QStringLiteral("/budget.pdf");
    PrintDialogRecorder dialogs;
    dialogs.QueuePdf(pdf);
    WhenModal<CListPrintSetup>([](CListPrintSetup& setup) { ClickButton(setup, "printButton"); });
    ClickButton(shown, "printButton");
    ResetAppPrinter();
    const QString printed = PdfText(pdf).simplified();
    // Starts at column 1: the name column is the one allowed to shrink and is checked separately
    // at the end.
    for (int column = 1; column < shown.Grid()->GetColumnCount(); ++column)
        EXPECT_TRUE(printed.contains(shown.Grid()->GetColumnHeading(column))) << shown.Grid()->GetColumnHeading(column).toStdString() << " in " << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("1,234,567")));
    // The longest name gives way, but keeps its first characters.
    EXPECT_TRUE(printed.contains(QStringLiteral("[수입-지출"))) << printed.toStdString();
}

namespace {
// The program's frame over two users' real books, Alice logged in; the last panel the budget.
class BudgetLogout : public UserBookTest
{
protected:
    // Creating a user also opens that user's book, so each Major goes to the user created just
    // before it. Bob's book is closed before Alice's is made, and Alice's is the one left open for
    // the test.
    void SetUp() override
    {
        UserBookTest::SetUp();
        Clock::SetFixed(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
        ASSERT_TRUE(CreateUserDB(QStringLiteral("bob"), QStringLiteral("bob12345")));
        Major(ItemKind::Expense, QStringLiteral("생활비"));
        g_db.Close();
        ASSERT_TRUE(CreateUserDB(QStringLiteral("alice"), QStringLiteral("alice123")));
        aliceFood = Major(ItemKind::Expense, QStringLiteral("식비"));
        // Written before the frame exists, so the frame finds the budget as its last panel.
        CIniSection(QStringLiteral("LastPos")).WriteInt(QStringLiteral("iLastPanel"), CChildView::PanelBudget);
    }

    int aliceFood = 0;
};
}

TEST_F(BudgetLogout, SavesIntoTheFirstBookAndShowsTheNextUserNothingOfIt)
{
    MessageBoxRecorder boxes;
    // The hooks take the place of the login dialog: logging out leads straight to the opening of
    // Bob's book.
    FrameHooks hooks;
    hooks.currentUser = [] { return g_sUser; };
    hooks.relogin = [] { return OpenUserDB(QStringLiteral("bob"), QStringLiteral("bob12345")); };
    CMainFrame frame(hooks);
    ASSERT_TRUE(frame.Create());
    frame.resize(1100, 700);
    frame.show();
    ASSERT_TRUE(frame.View()->ShowPanel(CChildView::PanelBudget));
    auto* shown = qobject_cast<CDlgBuget*>(frame.View()->CurrentPanel()->GetWnd());
    ASSERT_TRUE(shown);
    // Alice has a single category, so row 0 is her food and row 1 the income line; the Row
    // constants for two categories do not apply.
    TypeBudget(*shown, 0, QStringLiteral("123456"));
    shown->MemoEdit()->setPlainText(QStringLiteral("앨리스의 메모"));
    // The income line still being typed when the log-out comes.
    shown->Grid()->MoveToCell(1, BudgetColumn::Budget);
    QTest::keyClicks(shown->Grid()->Editor(), QStringLiteral("3000000"));

    // The order inside the log-out matters: the pending amounts have to be saved while Alice's
    // book is still open, since the next step opens Bob's.
    frame.OnLogout();
    ASSERT_EQ(g_sUser, QStringLiteral("bob"));
    EXPECT_EQ(frame.View()->CurrentIndex(), CChildView::PanelBudget);
    EXPECT_TRUE(shown->isVisible());
    // It is the same page object, now filled from Bob's book; amounts, memo and open editor from
    // Alice's session must be gone.
    EXPECT_EQ(Cell(*shown, 0, 0), QStringLiteral("생활비"));
    EXPECT_EQ(Cell(*shown, 0, 4), QString());
    EXPECT_EQ(Cell(*shown, 1, 4), QString());
    EXPECT_TRUE(shown->MemoEdit()->toPlainText().isEmpty());
    EXPECT_FALSE(shown->IsUnsaved());
    EXPECT_FALSE(shown->Grid()->IsEditorVisible());
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_buget")), QStringLiteral("0"));
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_buget_memo")), QStringLiteral("0"));

    // Closing the frame is another moment at which a page could save, so Bob's table is counted
    // once more.
    frame.close();
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_buget")), QStringLiteral("0")) << "closing saved nothing for Bob";
    g_db.Close();
    ASSERT_TRUE(OpenUserDB(QStringLiteral("alice"), QStringLiteral("alice123")));
    // The 3000000 was never confirmed with Enter, so the log-out has to write the open editor into
    // its cell before saving.
    EXPECT_EQ(StoredBudgets(202612), QStringLiteral("-2|0\n-1|3000000\n%1|123456").arg(aliceFood));
    EXPECT_EQ(Rows(QStringLiteral("select bmemo from t_buget_memo where yearmonth=202612")), QStringLiteral("앨리스의 메모"));
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char('\n')).toStdString();
}
