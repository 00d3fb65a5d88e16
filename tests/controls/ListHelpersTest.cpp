/*
 * Checks the list and combo helpers on in-memory controls, with message boxes recorded instead of
 * shown. The list tests start from three rows whose text, amount and data all differ, so a row
 * that moves only in part is noticed.
 */
#include "controls/ListHelpers.h"
#include "tests/support/MemoryList.h"
#include "tests/support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

namespace {
MemoryList ThreeRows()
{
    MemoryList list;
    list.InsertColumn(0, QStringLiteral("이름"), IListControl::AlignLeft, 80);
    list.InsertColumn(1, QStringLiteral("금액"), IListControl::AlignRight, 80);
    for (int i = 0; i < 3; ++i) {
        const int row = list.InsertItem(i, QStringLiteral("r%1").arg(i));
        list.SetItemText(row, 1, QString::number(i * 10));
        // 100, 101 and 102 can be mistaken neither for a row index nor for an amount.
        list.SetItemData(row, 100 + i);
    }
    return list;
}
}

TEST(ListHelpers, MoveRowKeepsTextsAndData)
{
    MemoryList list = ThreeRows();
    list.SelectItem(1, false);
    EXPECT_TRUE(MoveListRow(list, true));
    EXPECT_EQ(list.RowText(0), QStringLiteral("r1 | 10"));
    EXPECT_EQ(list.GetItemData(0), 101);
    EXPECT_EQ(list.GetSelectedItem(), 0);
    // The selection moved along with the row, which is now at the top, so a further move up is
    // refused.
    EXPECT_FALSE(MoveListRow(list, true));
    EXPECT_EQ(list.RowText(0), QStringLiteral("r1 | 10"));
}

TEST(ListHelpers, MissingSelection)
{
    MemoryList list = ThreeRows();
    MessageBoxRecorder boxes;
    EXPECT_EQ(GetSelectedRow(list, false), -1);
    EXPECT_TRUE(boxes.Texts().isEmpty());
    EXPECT_EQ(GetSelectedRow(list, true), -1);
    EXPECT_FALSE(MoveListRow(list, false));
    // Two messages: one from GetSelectedRow with its flag on, one from MoveListRow, which warns by
    // itself. The call with false added none.
    EXPECT_EQ(boxes.Texts(), QStringList(2, QStringLiteral("항목이 선택되지 않았습니다..")));
}

TEST(ListHelpers, ComboByDataAndDeleteQuestion)
{
    MemoryCombo combo;
    combo.SetItemData(combo.AddString(QStringLiteral("a")), 7);
    combo.SetItemData(combo.AddString(QStringLiteral("b")), 9);
    EXPECT_TRUE(SelectComboByData(combo, 9));
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_FALSE(SelectComboByData(combo, 3));
    // A value that is not found leaves the earlier choice in place.
    EXPECT_EQ(combo.GetCurSel(), 1);

    MessageBoxRecorder boxes;
    // Queued first, because the question is asked and answered inside the call below.
    boxes.QueueAnswer(Mb::IdNo);
    EXPECT_FALSE(ConfirmDelete(QStringLiteral("식비")));
    EXPECT_EQ(boxes.Last(), QStringLiteral("식비\n\n정말로 삭제하겠습니까?"));
}
