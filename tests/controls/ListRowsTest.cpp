/*
 * Checks the totals row that is appended to a list, and the deletions that have to work around it.
 * AmountList builds the rows, the tests append, move, select or delete, and then compare whole
 * rows as text with the cells joined by " | ". The totals row carries kSumRowData as its item
 * data, while ordinary rows get keys counting up from 1. The column passed to the helpers is the
 * first one that holds amounts.
 */
#include "controls/rules/ListRows.h"
#include "tests/support/MemoryList.h"

#include <gtest/gtest.h>

namespace {
// Rows added by the pages, on any list.

MemoryList AmountList(const QList<QStringList>& rows)
{
    MemoryList list;
    list.InsertColumn(0, QStringLiteral("대분류"), IListControl::AlignLeft, 100);
    list.InsertColumn(1, QStringLiteral("소분류"), IListControl::AlignLeft, 100);
    list.InsertColumn(2, QStringLiteral("금액합"), IListControl::AlignRight, 100);
    list.InsertColumn(3, QStringLiteral("비고"), IListControl::AlignRight, 100);
    qint64 key = 1;
    for (const QStringList& texts : rows) {
        // A row may give fewer texts than there are columns; the cells left out read as empty, and
        // value(0) copes with an empty list.
        const int row = list.InsertItem(list.GetItemCount(), texts.value(0));
        for (int c = 1; c < texts.size(); ++c)
            list.SetItemText(row, c, texts[c]);
        list.SetItemData(row, key++);
    }
    return list;
}

TEST(ListRows, SumRowIsReplacedAndZeroSumsStayEmpty)
{
    // Column 2 adds 1,200 and 30,000 and counts the empty cell as 0, giving 31,200. Column 3 adds
    // 5 and -5, and that zero is shown as an empty cell.
    MemoryList list = AmountList({{QStringLiteral("식비"), QStringLiteral("외식"), QStringLiteral("1,200"), QStringLiteral("5")},
                                  {QString(), QStringLiteral("장보기"), QStringLiteral("30,000"), QStringLiteral("-5")},
                                  {QStringLiteral("교통"), QStringLiteral("버스"), QString(), QStringLiteral("")}});
    AppendSumRow(list, 2);
    AppendSumRow(list, 2);
    ASSERT_EQ(list.GetItemCount(), 4) << "a second sum row replaces the first";
    EXPECT_EQ(list.RowText(3), QStringLiteral("합계 |  | 31,200 | "));
    EXPECT_EQ(list.GetItemData(3), kSumRowData);

    // Sums from column 1 on: the names count 0 and the label stays in column 0.
    AppendSumRow(list, 1);
    EXPECT_EQ(list.GetItemCount(), 4);
    EXPECT_EQ(list.RowText(3), QStringLiteral("합계 |  | 31,200 | "));
}

TEST(ListRows, SumThatCancelsOutStaysEmpty)
{
    // In doubles 0.1 + 0.2 - 0.3 leaves about 5.5e-17 rather than 0, which must not show up as a
    // sum.
    MemoryList list = AmountList({{QStringLiteral("a"), QString(), QStringLiteral("0.1")},
                                  {QStringLiteral("b"), QString(), QStringLiteral("0.2")},
                                  {QStringLiteral("c"), QString(), QStringLiteral("-0.3")}});
    AppendSumRow(list, 2);
    EXPECT_EQ(list.GetItemText(3, 2), QString()) << "no \"-0\" from rounding noise";
}

// The sum row adds the amounts as the cells show them, exactly, past what a double keeps.
TEST(ListRows, SumRowIsExact)
{
    // Eleven times 999,999,999,999,999 is 10,999,999,999,999,989. That is odd and above 2^53
    // (9,007,199,254,740,992), where a double holds only even whole numbers, so adding in doubles
    // would miss the last digit. The other column checks that the fraction survives: 11 times
    // 8,000,000,000.1 is 88,000,000,001.1.
    QList<QStringList> rows(11, {QStringLiteral("a"), QString(), QStringLiteral("999,999,999,999,999"), QStringLiteral("8,000,000,000.1")});
    MemoryList list = AmountList(rows);
    AppendSumRow(list, 2);
    EXPECT_EQ(list.RowText(11), QStringLiteral("합계 |  | 10,999,999,999,999,989 | 88,000,000,001.1"));
}

TEST(ListRows, SumRowIsFoundWhereverItMoved)
{
    MemoryList list = AmountList({{QStringLiteral("a"), QString(), QStringLiteral("100")},
                                  {QStringLiteral("b"), QString(), QStringLiteral("200")}});
    AppendSumRow(list, 2);
    // As a descending sort by amount leaves it: the totals row first.
    list.rows.move(2, 0);
    // If the moved totals row were taken for an ordinary one, its 300 would be added again and the
    // list would end up with a total of 600.
    AppendSumRow(list, 2);
    EXPECT_EQ(list.AllRows(), (QStringList{QStringLiteral("a |  | 100 | "), QStringLiteral("b |  | 200 | "),
                                           QStringLiteral("합계 |  | 300 | ")}));
}

TEST(ListRows, EmptyRowsAreFoundTestedAndDeleted)
{
    MemoryList list = AmountList({{QStringLiteral("a"), QString(), QStringLiteral("100")},
                                  {QStringLiteral("b"), QStringLiteral("이름만")},
                                  {QStringLiteral("c"), QString(), QString(), QStringLiteral("7")}});
    const QStringList before = list.AllRows();
    // Only row b is empty from column 2 on; its name in column 1 does not count, because the check
    // starts at the column given.
    EXPECT_TRUE(DeleteEmptyRows(list, 2, true));
    EXPECT_EQ(list.AllRows(), before) << "test mode changes nothing";

    AppendSumRow(list, 2);
    EXPECT_TRUE(DeleteEmptyRows(list, 2, false));
    // Row c stays although its column 2 is empty, since column 3 holds 7. The totals row is still
    // last, with 100 and 7.
    EXPECT_EQ(list.AllRows(), (QStringList{QStringLiteral("a |  | 100 | "), QStringLiteral("c |  |  | 7"),
                                           QStringLiteral("합계 |  | 100 | 7")}));
    // With b gone nothing is left to delete, and the totals row is not reported as empty either.
    EXPECT_FALSE(DeleteEmptyRows(list, 2, true));
}

TEST(ListRows, SelectedRowsGoButTheSumRowIsRebuilt)
{
    MemoryList list = AmountList({{QStringLiteral("a"), QString(), QStringLiteral("100")},
                                  {QStringLiteral("b"), QString(), QStringLiteral("200")},
                                  {QStringLiteral("c"), QString(), QStringLiteral("400")}});
    AppendSumRow(list, 2);
    list.SelectItem(1, false);
    EXPECT_FALSE(HasSelection(list)) << "one selected row is no selection for the menu";
    list.SetItemSelected(3, true); // the totals row itself
    EXPECT_TRUE(HasSelection(list));
    // Row b and the totals row are both selected. Only b really goes; the total is worked out
    // anew, from 700 down to 100 + 400 = 500.
    DeleteSelectedRows(list, 2);
    EXPECT_EQ(list.AllRows(), (QStringList{QStringLiteral("a |  | 100 | "), QStringLiteral("c |  | 400 | "),
                                           QStringLiteral("합계 |  | 500 | ")}));
}
} // namespace
