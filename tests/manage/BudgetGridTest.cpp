#include "manage/rules/BudgetRules.h"
#include "manage/CMyEdit.h"
#include "manage/CMyListCtrl.h"
#include "store/BudgetStore.h"

#include <QApplication>
#include <QCursor>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

// Cells in failure messages as (row, column).
inline void PrintTo(const GridCell& cell, std::ostream* out)
{
    *out << "(" << cell.row << ", " << cell.column << ")";
}

namespace {
// The budget grid's rows: two categories, the income line, two computed totals, the savings line
// and the last computed total (locked rows 3, 4 and 6).
const char* const kRows[] = {"식비", "주거", "[수입합계]", "[지출합계]", "[수입-지출]", "[저축,투자이체]", "[수입-지출-저축,투자이체]"};
constexpr int kLastRow = 6;

// The grid of the budget page in a window of its own, active, with an edit above the grid to
// take the focus and the pointer over that edit (outside the grid) unless a test moves it.
class BudgetGrid : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(1000, 420);
        other = new QLineEdit(&window);
        other->setObjectName(QStringLiteral("otherEdit"));
        other->setGeometry(10, 5, 200, 24);
        grid = new CMyListCtrl(&window);
        grid->setGeometry(0, 40, 980, 360);
        grid->InsertColumn(0, QStringLiteral("항목"), IListControl::AlignLeft, 150);
        for (int column = 1; column < 8; ++column)
            grid->InsertColumn(column, QString::number(column), IListControl::AlignRight, column < 6 ? 110 : 80);
        grid->SetRowHeight(18);
        for (const char* name : kRows)
            grid->InsertItem(grid->GetItemCount(), QString::fromUtf8(name));
        for (const int row : {3, 4, 6})
            grid->SetLockedRow(row);
        grid->SetItemText(1, BudgetColumn::Budget, QStringLiteral("1,000"));
        grid->SetItemText(3, BudgetColumn::Budget, QStringLiteral("1,000"));
        grid->SetColumnEditable(BudgetColumn::Budget, true);
        QObject::connect(grid, &CMyListCtrl::cellChanged, grid, [this] { ++changes; });
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        PointerOutside();
    }

    void PointerOutside() { QCursor::setPos(other->mapToGlobal(other->rect().center())); }
    void PointerInGrid() { QCursor::setPos(grid->viewport()->mapToGlobal(QPoint(100, 200))); }

    // Runs the steps on the widget with the focus: "<Tab>", "<Backtab>", "<Enter>",
    // "<Shift+Enter>", "<Esc>" are keys, anything else is typed.
    void Press(const QStringList& steps)
    {
        for (const QString& step : steps) {
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : grid;
            if (step == QLatin1String("<Tab>"))
                QTest::keyClick(target, Qt::Key_Tab);
            else if (step == QLatin1String("<Backtab>"))
                QTest::keyClick(target, Qt::Key_Backtab, Qt::ShiftModifier);
            else if (step == QLatin1String("<Enter>"))
                QTest::keyClick(target, Qt::Key_Return);
            else if (step == QLatin1String("<Shift+Enter>"))
                QTest::keyClick(target, Qt::Key_Return, Qt::ShiftModifier);
            else if (step == QLatin1String("<Esc>"))
                QTest::keyClick(target, Qt::Key_Escape);
            else
                QTest::keyClicks(target, step);
        }
    }

    void Click(int row, int column)
    {
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // The row the visible editor stands over, or -1.
    int EditorRow() const
    {
        if (!grid->IsEditorVisible())
            return -1;
        return grid->indexAt(grid->Editor()->geometry().center()).row();
    }

    // The budget column, top to bottom.
    QString Budgets() const
    {
        QStringList cells;
        for (int row = 0; row < grid->GetItemCount(); ++row)
            cells << grid->GetItemText(row, BudgetColumn::Budget);
        return cells.join(QLatin1Char('|'));
    }

    QWidget window;
    QLineEdit* other = nullptr;
    CMyListCtrl* grid = nullptr;
    int changes = 0;
};

struct KeyCase {
    const char* name;
    GridCell start;
    QStringList steps;
    GridCell current;
    int editorRow;       // -1: hidden
    const char* budgets; // the budget column afterwards
    bool told;           // the page was told of a written cell
    bool pointerInGrid = false;
};

void PrintTo(const KeyCase& c, std::ostream* out)
{
    *out << c.name;
}

class GridKeys : public BudgetGrid, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(GridKeys, MoveTheEditorAndWriteTheCells)
{
    const KeyCase& c = GetParam();
    if (c.pointerInGrid)
        PointerInGrid();
    grid->MoveToCell(c.start.row, c.start.column);
    ASSERT_EQ(EditorRow(), c.start.row);
    Press(c.steps);
    EXPECT_EQ((GridCell{grid->CurrentRow(), grid->CurrentColumn()}), c.current);
    EXPECT_EQ(EditorRow(), c.editorRow);
    EXPECT_EQ(Budgets(), QString::fromUtf8(c.budgets));
    EXPECT_EQ(changes > 0, c.told);
}

const QString kTab = QStringLiteral("<Tab>");
const QString kBacktab = QStringLiteral("<Backtab>");

INSTANTIATE_TEST_SUITE_P(
    Sequences, GridKeys,
    ::testing::Values(
        KeyCase{"EnterWritesTheAmountAndHidesTheEditor", {0, 4}, {QStringLiteral("12345"), QStringLiteral("<Enter>")}, {0, 5}, -1,
                "12,345|1,000||1,000|||", true},
        KeyCase{"ShiftEnterWritesAndMovesBack", {1, 4}, {QStringLiteral("7"), QStringLiteral("<Shift+Enter>")}, {1, 3}, -1,
                "|7||1,000|||", true},
        KeyCase{"WhatIsNoAmountIsWrittenAsOne", {0, 4}, {QStringLiteral("1234."), QStringLiteral("<Enter>")}, {0, 5}, -1,
                "1,234|1,000||1,000|||", true},
        KeyCase{"EnterOnTheGridAloneDoesNothing", {0, 4}, {QStringLiteral("<Enter>"), QStringLiteral("<Enter>")}, {0, 5}, -1,
                "|1,000||1,000|||", true},
        // The editor stays over its cell while Tab crosses the read-only columns.
        KeyCase{"TabWritesAndCrossesReadOnlyColumns", {0, 4}, {QStringLiteral("500"), kTab}, {0, 5}, 0, "500|1,000||1,000|||", true},
        KeyCase{"TheNextBudgetCellIsFourTabsAway", {0, 4}, {QStringLiteral("500"), kTab, kTab, kTab, kTab}, {1, 4}, 1,
                "500|1,000||1,000|||", true},
        // What is typed while a read-only cell is current reaches no cell: not the one the editor
        // left, not the next one it opens on.
        KeyCase{"TypingOnAReadOnlyCellIsNotWrittenByEnter", {0, 4}, {QStringLiteral("100000"), kTab, QStringLiteral("50000"), QStringLiteral("<Enter>")},
                {0, 6}, -1, "100,000|1,000||1,000|||", true},
        KeyCase{"TypingOnAReadOnlyCellIsNotWrittenByTab", {0, 4}, {QStringLiteral("5"), kTab, QStringLiteral("77"), kTab, kTab, kTab, QStringLiteral("<Enter>")},
                {1, 5}, -1, "5|1,000||1,000|||", true},
        KeyCase{"TabOntoLockedRowsMovesOnToTheSavingsLine", {2, 4}, {kTab, kTab, kTab, kTab}, {5, 4}, 5, "|1,000||1,000|||", true},
        KeyCase{"TabPastTheLastBudgetCellStaysOnTheLastCell", {5, 4}, {QStringLiteral("9"), kTab, kTab, kTab, kTab, kTab, kTab}, {kLastRow, 7},
                5, "|1,000||1,000||9|", true},
        KeyCase{"ShiftTabBeforeRowZeroGoesToItsBudgetCell", {0, 4}, {kBacktab, kBacktab, kBacktab, kBacktab, kBacktab}, {0, 4}, 0,
                "|1,000||1,000|||", true},
        KeyCase{"ShiftTabOverLockedRowsBackToTheIncomeLine", {5, 4}, {kBacktab, kBacktab, kBacktab, kBacktab, kBacktab, kBacktab, kBacktab, kBacktab},
                {2, 4}, 2, "|1,000||1,000|||", true},
        // The amount keys of the main keyboard act as the keypad's; a letter changes nothing.
        KeyCase{"PlusIsTenThousand", {0, 4}, {QStringLiteral("3+"), QStringLiteral("<Enter>")}, {0, 5}, -1, "30,000|1,000||1,000|||", true},
        KeyCase{"SlashIsAThousandOrAHundred", {0, 4}, {QStringLiteral("15/"), QStringLiteral("<Enter>")}, {0, 5}, -1, "1,500|1,000||1,000|||", true},
        KeyCase{"ALetterIsRefused", {0, 4}, {QStringLiteral("12x3"), QStringLiteral("<Enter>")}, {0, 5}, -1, "123|1,000||1,000|||", true},
        KeyCase{"EscDropsTheTypedText", {1, 4}, {QStringLiteral("999"), QStringLiteral("<Esc>")}, {1, 4}, -1, "|1,000||1,000|||", false},
        KeyCase{"EscDropsTheTypedTextWithThePointerInTheGrid", {1, 4}, {QStringLiteral("999"), QStringLiteral("<Esc>")}, {1, 4}, -1,
                "|1,000||1,000|||", false, true}),
    [](const auto& param) { return std::string(param.param.name); });

// Clicks open the editor on open budget cells only; a visible editor is written first.
TEST_F(BudgetGrid, ClicksOpenTheEditorOnlyOnOpenBudgetCells)
{
    PointerInGrid();
    Click(3, 4);
    EXPECT_EQ(EditorRow(), -1) << "a total row";
    Click(0, 5);
    EXPECT_EQ(EditorRow(), -1) << "a read-only column";
    EXPECT_EQ(changes, 0);

    Click(0, 4);
    ASSERT_EQ(EditorRow(), 0);
    EXPECT_TRUE(grid->Editor()->hasFocus());
    QTest::keyClicks(grid->Editor(), QStringLiteral("77"));
    Click(3, 4);
    EXPECT_EQ(EditorRow(), -1);
    EXPECT_EQ(Budgets(), QStringLiteral("77|1,000||1,000|||"));
    EXPECT_EQ(changes, 1);

    Click(1, 4);
    EXPECT_EQ(grid->Editor()->text(), QStringLiteral("1,000")) << "the cell's text, all of it selected";
    EXPECT_EQ(grid->Editor()->selectedText(), QStringLiteral("1,000"));
    QTest::keyClicks(grid->Editor(), QStringLiteral("88"));
    Click(2, 4);
    EXPECT_EQ(EditorRow(), 2);
    QTest::keyClicks(grid->Editor(), QStringLiteral("5"));
    // Below the last row: no cell.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(100, grid->viewport()->height() - 5));
    EXPECT_EQ(EditorRow(), -1);
    EXPECT_EQ(Budgets(), QStringLiteral("77|88|5|1,000|||"));
    EXPECT_EQ(changes, 3);
}

// Losing the focus writes the text when the pointer is outside the grid (a click elsewhere on the
// page); with the pointer in the grid the click there decides. A heading click, a scroll by the
// user and a column resize drop the edit.
TEST_F(BudgetGrid, FocusLossWritesOnlyWithThePointerOutside)
{
    grid->MoveToCell(0, 4);
    QTest::keyClicks(grid->Editor(), QStringLiteral("4321"));
    other->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(EditorRow(), -1);
    EXPECT_EQ(grid->GetItemText(0, 4), QStringLiteral("4,321"));
    EXPECT_EQ(changes, 1);

    PointerInGrid();
    grid->MoveToCell(1, 4);
    QTest::keyClicks(grid->Editor(), QStringLiteral("55"));
    other->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(EditorRow(), 1);
    EXPECT_EQ(grid->GetItemText(1, 4), QStringLiteral("1,000"));

    const int beforeHeader = changes;
    QTest::mouseClick(grid->header()->viewport(), Qt::LeftButton, {}, QPoint(30, 5));
    EXPECT_EQ(EditorRow(), -1);
    grid->MoveToCell(1, 4);
    QTest::keyClicks(grid->Editor(), QStringLiteral("66"));
    grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(EditorRow(), -1);
    EXPECT_EQ(grid->GetItemText(1, 4), QStringLiteral("1,000"));
    EXPECT_EQ(changes, beforeHeader);
}

// A long grid: Tab onto a row below the window makes it the top row and the editor shows there;
// a grid whose rows all fit never scrolls.
TEST_F(BudgetGrid, TabScrollsOnlyWhenTheRowIsOutOfSight)
{
    for (int row = 0; row < 60; ++row)
        grid->InsertItem(1, QStringLiteral("항목 %1").arg(row));
    grid->SetLockedRow(-1);
    for (const int row : {3, 4, 6})
        grid->SetLockedRow(row + 60);
    grid->MoveToCell(0, 4);
    for (int i = 0; i < 4 * 30; ++i)
        Press({kTab});
    ASSERT_EQ(grid->CurrentRow(), 30);
    EXPECT_GT(grid->TopRow(), 0);
    EXPECT_LE(grid->TopRow(), 30);
    EXPECT_LT(30, grid->TopRow() + grid->CountPerPage());
    EXPECT_TRUE(grid->viewport()->rect().contains(grid->Editor()->geometry().center()));
    EXPECT_EQ(EditorRow(), 30);
}

// A grid narrower than its columns: Tab to the last column scrolls it into sight, and back on the
// budget column the grid shows as much of the category column as the cell leaves room for.
TEST_F(BudgetGrid, TabKeepsTheCategoryColumnInSight)
{
    // The budget column ends at 700 pixels, the last one at 860.
    for (const int width : {760, 560}) {
        SCOPED_TRACE(width);
        grid->resize(width, grid->height());
        grid->horizontalScrollBar()->setValue(0);
        grid->MoveToCell(0, 4);
        Press({kTab, kTab, kTab});
        ASSERT_EQ(grid->CurrentColumn(), 7);
        const QRect last = grid->visualRect(grid->model()->index(0, 7));
        EXPECT_TRUE(last.left() >= 0 && last.right() < grid->viewport()->width()) << "the last column in sight";
        Press({kTab});
        ASSERT_EQ(EditorRow(), 1);
        const QRect budget = grid->Editor()->geometry();
        EXPECT_TRUE(budget.left() >= 0 && budget.right() < grid->viewport()->width()) << "the budget cell in sight";
        if (width == 760)
            EXPECT_EQ(grid->horizontalScrollBar()->value(), 0) << "the category column whole";
        else
            EXPECT_EQ(budget.right(), grid->viewport()->width() - 1) << "the budget cell at the right edge";
        Press({QStringLiteral("<Esc>")});
    }
}

TEST_F(BudgetGrid, RowsThatFitNeverScroll)
{
    grid->MoveToCell(0, 4);
    for (int i = 0; i < 30; ++i)
        Press({kTab});
    Press({QStringLiteral("<Enter>")});
    EXPECT_EQ(grid->TopRow(), 0);
    EXPECT_EQ(grid->horizontalScrollBar()->value(), 0);
}
}
