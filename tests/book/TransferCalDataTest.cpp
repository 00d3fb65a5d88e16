/*
 * Checks the calendar's month data, which loads one month of transactions and memos into per-day
 * items and keeps them until it is told to read again. The fixture fills a small book, fixes the
 * clock and hands two in-memory lists to the global day-list pointers, so that Refresh has panes
 * to write into. The tests then change the book behind the loaded month, move to another day or
 * make a read fail, and compare the kept month with the panes. The clock must be set before a
 * CTransferCalData is made, because construction loads the current month.
 */
#include "book/CTransferCalData.h"
#include "book/CalDataSource.h"
#include "platform/Clock.h"
#include "store/CategoryStore.h"
#include "store/DataHelpers.h"
#include "store/MemoStore.h"
#include "tests/store/FailedReads.h"
#include "tests/store/MasterDataBuilders.h"
#include "tests/support/MemoryList.h"
#include "tests/support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

namespace {
enum { Income = 0, Expense = 1, Transfer = 2 };

// A book with December 2026 in it (and one day of November), the clock on 15 December, and the
// two day lists registered as the panes would.
class TransferCalData : public MasterDataTest
{
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        Clock::SetFixed(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
        const int food = master_data::Minor(master_data::Major(ItemKind::Expense, QStringLiteral("식비")), ItemKind::Expense, QStringLiteral("점심"));
        const int pay = master_data::Minor(master_data::Major(ItemKind::Income, QStringLiteral("급여")), ItemKind::Income, QStringLiteral("월급"));
        master_data::Transaction(QDate(2026, 12, 3), pay, Income, 1000, 0);
        // The two expenses of the 15th differ in their last argument, 2 and 7, so the month test
        // can tell the full 12,500 from the 8,000 that remains once the fixed one is left out.
        master_data::Transaction(QDate(2026, 12, 15), food, Expense, 8000, 2);
        master_data::Transaction(QDate(2026, 12, 15), food, Expense, 4500, 7);
        master_data::Transaction(QDate(2026, 12, 15), -1, Transfer, 30000, 5);
        master_data::Transaction(QDate(2026, 12, 15), pay, Income, 250000, 1);
        master_data::Transaction(QDate(2026, 11, 20), food, Expense, 777, 2);
        ASSERT_TRUE(SaveMemo(2026, 12, 24, QStringLiteral("성탄 전야"), QStringLiteral("케이크")));
        for (MemoryList* list : {&income, &spending}) {
            for (int i = 0; i < 4; ++i)
                list->InsertColumn(i, QString::number(i), IListControl::AlignLeft, 50);
        }
        g_pIncomeDayList = &income;
        g_pSpendingDayList = &spending;
    }
    void TearDown() override
    {
        // The lists are members of the fixture and die with it, so the globals must let go of them
        // first.
        g_pIncomeDayList = nullptr;
        g_pSpendingDayList = nullptr;
        MasterDataTest::TearDown();
    }

    // The count tells an empty day apart from a day whose sums happen to be zero; the item alone
    // cannot.
    static _tagDayCell Item(CTransferCalData& data, int year, int month, int day, int* count = nullptr)
    {
        _tagDayCell item;
        const int n = data.GetFirstItem(CKoreanDate(year, month, day), &item);
        if (count)
            *count = n;
        return item;
    }

    MemoryList income;
    MemoryList spending;
};
}

TEST_F(TransferCalData, MadeOnTheCurrentMonthWithOneItemPerDay)
{
    CTransferCalData data;
    EXPECT_EQ(data.Year(), 2026);
    EXPECT_EQ(data.Month(), 12);

    int count = -1;
    _tagDayCell item = Item(data, 2026, 12, 3, &count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(item.income, Money::FromInteger(1000));
    EXPECT_EQ(FormatDayTotals(item), QStringLiteral("수입 1,000\n지출  \n이체 ")) << "only the income line filled";

    item = Item(data, 2026, 12, 15, &count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(item.income, Money::FromInteger(250000));
    EXPECT_EQ(item.expense, Money::FromInteger(12500));
    EXPECT_EQ(item.transfer, Money::FromInteger(30000));
    EXPECT_TRUE(item.memo.isEmpty());
    EXPECT_FALSE(data.GetNextItem(&item)) << "a day has one item at most";

    item = Item(data, 2026, 12, 24, &count);
    EXPECT_EQ(count, 1) << "a memo alone is an item";
    EXPECT_EQ(item.memo, QStringLiteral("성탄 전야"));
    EXPECT_TRUE((item.income + item.expense + item.transfer).IsZero());

    Item(data, 2026, 12, 4, &count);
    EXPECT_EQ(count, 0) << "an empty day";
    Item(data, 2026, 11, 20, &count);
    EXPECT_EQ(count, 0) << "another month's data is not shown";

    // By index the day of month is read whatever the month.
    _tagDayCell byIndex;
    EXPECT_TRUE(data.GetItem(CKoreanDate(2027, 3, 15), 5, &byIndex));
    EXPECT_EQ(byIndex.expense, Money::FromInteger(12500));

    // Both incomes of December count: 1,000 on the 3rd and 250,000 on the 15th. November's 777
    // stays out of the expense total below.
    EXPECT_EQ(data.GetMonthTotal(5), FormatMoney(251000));
    EXPECT_EQ(data.GetMonthTotal(7), FormatMoney(12500));
    EXPECT_EQ(data.GetMonthTotal(2), FormatMoney(8000)) << "expenses without the fixed ones";
    EXPECT_EQ(data.GetMonthTotal(8), QString());
    EXPECT_TRUE(data.GetDayTip(CKoreanDate(2026, 12, 15)).isEmpty());
}

TEST_F(TransferCalData, RefreshFillsThePanesAndReloadsOnlyWhenItMust)
{
    CTransferCalData data;
    // The return value reports a reload of the month, not a refresh of the panes: it is false
    // here, yet both lists are filled by this call.
    EXPECT_FALSE(data.Refresh(CKoreanDate(2026, 12, 15), false, -1, 0)) << "same month: no reload";
    // The income pane also takes the transfer, with empty category names around the separator; the
    // two expenses go to the other pane.
    EXPECT_EQ(income.AllRows(), (QStringList{QStringLiteral("이 |  >  | 30,000 | "), QStringLiteral("수 | 급여 > 월급 | 250,000 | ")}));
    EXPECT_EQ(income.GetSelectedItem(), 1) << "-1 selects the last row";
    EXPECT_EQ(spending.GetItemCount(), 2);
    EXPECT_EQ(spending.GetSelectedItem(), 0);

    // Another day of the loaded month: both panes follow, the month stays as loaded.
    master_data::Transaction(QDate(2026, 12, 3), -1, Expense, 5, 2);
    EXPECT_FALSE(data.Refresh(CKoreanDate(2026, 12, 3), false, -1, -1));
    EXPECT_EQ(income.GetItemCount(), 1);
    EXPECT_EQ(spending.GetItemCount(), 1) << "the panes read the book";
    EXPECT_EQ(Item(data, 2026, 12, 3).expense, Money::FromInteger(0)) << "the month is not reread";

    EXPECT_TRUE(data.Refresh(CKoreanDate(2026, 12, 3), true, -1, -1)) << "forced";
    EXPECT_EQ(Item(data, 2026, 12, 3).expense, Money::FromInteger(5));

    EXPECT_TRUE(data.Refresh(CKoreanDate(2026, 11, 20), false, -1, -1)) << "another month";
    EXPECT_EQ(data.Month(), 11);
    EXPECT_EQ(Item(data, 2026, 11, 20).expense, Money::FromInteger(777));
    EXPECT_EQ(income.GetItemCount(), 0);
    EXPECT_EQ(spending.GetItemCount(), 1);

    // Without panes only the month moves.
    g_pIncomeDayList = g_pSpendingDayList = nullptr;
    // The 1st of December has no transactions, so a pane that was still being filled would drop to
    // 0 rows. The 1 left from 20 November shows that it was not touched.
    EXPECT_TRUE(data.Refresh(CKoreanDate(2026, 12, 1), false, -1, -1));
    EXPECT_EQ(spending.GetItemCount(), 1);
}

TEST_F(TransferCalData, ReloadReadsTheOpenBookAgain)
{
    CTransferCalData data;
    ASSERT_TRUE(SaveMemo(2026, 12, 3, QStringLiteral("새 메모"), QString()));
    // The memo is already in the book, but the month was read at construction, so the day still
    // shows none until Reload.
    EXPECT_TRUE(Item(data, 2026, 12, 3).memo.isEmpty());
    data.Reload();
    EXPECT_EQ(Item(data, 2026, 12, 3).memo, QStringLiteral("새 메모"));
    EXPECT_EQ(data.Month(), 12);
}

TEST_F(TransferCalData, DoubleClickOpensTheDayMemoAndReloadsOnlyAfterAChange)
{
    CTransferCalData data;
    EXPECT_FALSE(data.OnDayDblClk(CKoreanDate(2026, 12, 24))) << "no editor: nothing changes";

    QStringList opened;
    bool changed = false;
    // The editor is held statically and this lambda refers to locals of the test, so it has to be
    // replaced by an empty one before they go out of scope. Its return value decides whether the
    // month is reloaded.
    CTransferCalData::SetMemoEditor([&](int year, int month, int day) {
        opened << QStringLiteral("%1-%2-%3").arg(year).arg(month).arg(day);
        return changed;
    });
    EXPECT_FALSE(data.OnDayDblClk(CKoreanDate(2026, 12, 24)));
    changed = true;
    // A lunar date still opens the memo of its solar day.
    EXPECT_TRUE(data.OnItemDblClk(CKoreanDate(2026, 11, 16, CKoreanDate::Lunar), 0));
    CTransferCalData::SetMemoEditor({});
    EXPECT_EQ(opened.join(QLatin1Char(' ')).toStdString(), "2026-12-24 2026-12-24");
}

// A read for the calendar that fails is told with the book's trouble: the month moved to shows
// nothing of it, never the month shown before under its name, and a pane that cannot be read
// again keeps its rows.
TEST_F(TransferCalData, FailedReadsShowNothingOfTheMonthAndKeepThePanes)
{
    CTransferCalData data;
    struct Case {
        const char* name;
        const char* failing;
    };
    // Each case names the start of one of the three month queries, so a single part of the load
    // fails while the other two could still succeed.
    for (const Case& c : {Case{"month totals", "select  t_ttype"}, Case{"day sums", "select Day(t_date)"}, Case{"memo titles", "select Day(tdate)"}}) {
        SCOPED_TRACE(c.name);
        // The refresh is forced because the first round already stands on December and would
        // otherwise return false; later rounds come back from November.
        ASSERT_TRUE(data.Refresh(CKoreanDate(2026, 12, 15), true, -1, -1));
        MessageBoxRecorder boxes;
        {
            ReadFailsOnce failing(QString::fromLatin1(c.failing));
            EXPECT_TRUE(data.Refresh(CKoreanDate(2026, 11, 20), false, -1, -1));
            EXPECT_EQ(failing.Tries(), 1);
        }
        EXPECT_EQ(boxes.Texts(), QStringList{ReadFailureText()});
        EXPECT_EQ(data.Month(), 11);
        EXPECT_EQ(data.GetMonthTotal(7), QString()) << "neither December's 12,500 nor a 0";
        int count = -1;
        Item(data, 2026, 11, 20, &count);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(spending.GetItemCount(), 1) << "the panes were read";
    }

    ASSERT_TRUE(data.Refresh(CKoreanDate(2026, 12, 15), false, -1, -1));
    const QStringList shown = income.AllRows();
    ASSERT_EQ(shown.size(), 2);
    MessageBoxRecorder boxes;
    {
        // The fault hits once, and the income pane is the one that keeps its rows, so it is read
        // first and the spending pane's read then succeeds.
        ReadFailsOnce failing(QStringLiteral("select t_type, highname"));
        EXPECT_FALSE(data.Refresh(CKoreanDate(2026, 12, 3), false, -1, -1));
    }
    EXPECT_EQ(boxes.Texts(), QStringList{ReadFailureText()});
    EXPECT_EQ(income.AllRows(), shown);
    // The book has no expense on the 3rd, so 0 rows proves a fresh read: the 15th had left two.
    EXPECT_EQ(spending.GetItemCount(), 0) << "the other pane reads the 3rd";
}
