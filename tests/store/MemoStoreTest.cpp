/*
 * Checks the memo functions of the store against a real book: saving, reading by day or by key,
 * updating, deleting and listing. A day has at most one memo, so SaveMemo inserts or updates, and
 * both ways are tested. Reads return the key, or -1 both for no memo and for a failed read; the
 * optional flag tells these two apart. Failures are provoked by titles that are too long, by
 * SetFailureInjection and by closing g_db.
 */
#include "store/MemoStore.h"
#include "tests/store/BookFixture.h"
#include "tests/support/MemoryList.h"
#include "tests/support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

namespace {
using MemoStore = BookTest;

int MemoRows()
{
    return book_fixture::Rows(QStringLiteral("select count(*) from t_memo")).toInt();
}
}

TEST_F(MemoStore, OneMemoPerDayRoundTripsQuotesUnchanged)
{
    const QString title = QStringLiteral("엄마's 생일 '); drop table t_memo; --");
    const QString text = QStringLiteral("it''s\n두 줄 '");
    ASSERT_TRUE(SaveMemo(2023, 12, 5, QStringLiteral("first"), QStringLiteral("first text")));
    // The same day again: this has to update the first memo, not add a second row.
    ASSERT_TRUE(SaveMemo(2023, 12, 5, title, text));
    EXPECT_EQ(MemoRows(), 1);

    QString readTitle, readText;
    const int key = GetMemoByDate(2023, 12, 5, readTitle, readText);
    ASSERT_GT(key, 0);
    EXPECT_EQ(readTitle, title);
    EXPECT_EQ(readText, text);
    // Emptied so that GetMemo has to fill them itself.
    readTitle.clear();
    readText.clear();
    EXPECT_EQ(GetMemo(key, readTitle, readText), key);
    EXPECT_EQ(readTitle, title);
    EXPECT_EQ(readText, text);

    ASSERT_TRUE(UpdateMemo(key, QString(), QString()));  // empty texts are stored as they are
    EXPECT_EQ(GetMemo(key, readTitle, readText), key);
    EXPECT_TRUE(readTitle.isEmpty());
    EXPECT_TRUE(readText.isEmpty());

    ASSERT_TRUE(DeleteMemo(key));
    QString untouchedTitle = QStringLiteral("keep"), untouchedText = QStringLiteral("keep");
    bool read = false;
    // Without a memo the result is -1 but the flag is true, and the texts passed in stay as they
    // were.
    EXPECT_EQ(GetMemoByDate(2023, 12, 5, untouchedTitle, untouchedText, &read), -1);
    EXPECT_TRUE(read) << "a day without a memo was read";
    EXPECT_EQ(GetMemo(key, untouchedTitle, untouchedText), -1);
    EXPECT_EQ(untouchedTitle, QStringLiteral("keep"));
    EXPECT_EQ(untouchedText, QStringLiteral("keep"));
}

TEST_F(MemoStore, UnwrittenMemosAreReportedAsFailures)
{
    ASSERT_TRUE(SaveMemo(2024, 1, 1, QStringLiteral("신년"), QStringLiteral("keep")));
    QString title, text;
    const int key = GetMemoByDate(2024, 1, 1, title, text);
    // One character over the limit; the title of 255 further down is just accepted.
    const QString tooLong(256, QLatin1Char('x'));

    EXPECT_FALSE(SaveMemo(2024, 1, 2, tooLong, QString()));  // insert refused
    EXPECT_FALSE(SaveMemo(2024, 1, 1, tooLong, QString()));  // update refused
    // No memo has this key, and an update that finds no row counts as a failure.
    EXPECT_FALSE(UpdateMemo(key + 100, QStringLiteral("nobody"), QString()));
    EXPECT_EQ(book_fixture::Rows(QStringLiteral("select title, tmemo from t_memo")).toStdString(), "신년|keep");
    EXPECT_TRUE(SaveMemo(2024, 1, 2, QString(255, QLatin1Char('x')), QString()));

    // Only statements starting with update fail, so SaveMemo can still find the memo of that day
    // and fails at the writing.
    g_db.SetFailureInjection([](const QString& statement) { return statement.startsWith(QLatin1String("update")); });
    EXPECT_FALSE(SaveMemo(2024, 1, 1, QStringLiteral("바뀜"), QString()));
    g_db.SetFailureInjection({});

    g_db.Close();
    MessageBoxRecorder boxes;
    EXPECT_FALSE(SaveMemo(2024, 1, 3, QStringLiteral("닫힘"), QString()));
    // A memo that cannot be read is no day without one; the caller tells why.
    bool read = true;
    EXPECT_EQ(GetMemoByDate(2024, 1, 1, title, text, &read), -1);
    EXPECT_FALSE(read);
    // Set back to true, otherwise the false left by GetMemoByDate would pass for an answer of
    // GetMemo.
    read = true;
    EXPECT_EQ(GetMemo(key, title, text, &read), -1);
    EXPECT_FALSE(read);
    EXPECT_TRUE(boxes.Texts().isEmpty());
    EXPECT_FALSE(DeleteMemo(key));
    MemoryList list;
    list.InsertItem(0, QStringLiteral("old"));
    EXPECT_FALSE(FillMemoList(2024, 1, 1, 2024, 1, 31, &list, QString()));
    EXPECT_EQ(list.GetItemCount(), 1) << "a list that cannot be read keeps what it showed";
}

TEST_F(MemoStore, ListShowsThePeriodOrSearchesEveryDate)
{
    struct Memo { int y, m, d; const char* title; const char* text; };
    // Saved out of date order, so that an ascending list proves the sorting.
    const Memo memos[] = {
        {2023, 12, 31, "연말", "송년회 it's late"},
        {2023, 12, 1, "월초", "가계부 정리"},
        {2023, 11, 30, "지난달", "late 카드값"},
        {2024, 1, 1, "신년 Late", ""},
        {2023, 12, 15, "중간", "없음"},
    };
    for (const Memo& memo : memos)
        ASSERT_TRUE(SaveMemo(memo.y, memo.m, memo.d, QString::fromUtf8(memo.title), QString::fromUtf8(memo.text)));

    MemoryList list;
    list.InsertColumn(0, QStringLiteral("날짜"), IListControl::AlignLeft, 80);
    list.InsertColumn(1, QStringLiteral("제목"), IListControl::AlignLeft, 200);
    // A row from before, which the filling has to remove.
    list.InsertItem(0, QStringLiteral("old"));
    ASSERT_TRUE(FillMemoList(2023, 12, 1, 2023, 12, 31, &list, QString()));
    EXPECT_EQ(list.AllRows().join(QLatin1Char('\n')).toStdString(), "2023-12-01 | 월초\n2023-12-15 | 중간\n2023-12-31 | 연말");
    QString title, text;
    // Each row carries the key of its memo as item data; row 2 is 31 December.
    EXPECT_EQ(list.GetItemData(2), GetMemoByDate(2023, 12, 31, title, text));

    // The search ignores the period, looks at title and text, and minds the case.
    ASSERT_TRUE(FillMemoList(2023, 12, 1, 2023, 12, 31, &list, QStringLiteral("late")));
    // 30 November is found although it lies before the period; 1 January 2024 is not, since its
    // title has Late with a capital.
    EXPECT_EQ(list.AllRows().join(QLatin1Char('\n')).toStdString(), "2023-11-30 | 지난달\n2023-12-31 | 연말");
    ASSERT_TRUE(FillMemoList(2023, 12, 1, 2023, 12, 31, &list, QStringLiteral("it's")));
    EXPECT_EQ(list.AllRows().join(QLatin1Char('\n')).toStdString(), "2023-12-31 | 연말");
    // These days lie between the memos of 1 and 15 December: an empty result still succeeds and
    // clears the list.
    ASSERT_TRUE(FillMemoList(2023, 12, 2, 2023, 12, 14, &list, QString()));
    EXPECT_EQ(list.GetItemCount(), 0);
}
