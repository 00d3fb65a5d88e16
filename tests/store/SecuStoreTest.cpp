/*
 * Checks the store of titled entries that are opened by a key together with a check value, using
 * the fixture's book through the shared object g_db. An insert hands out the key, and reads, saves
 * and deletes then name the entry by it. For a read, the return value tells whether the query
 * worked, while the found flag tells whether an entry matched. Failures are staged by an injected
 * test on the statement text or by closing the book.
 */
#include "store/SecuStore.h"
#include "tests/store/BookFixture.h"
#include "tests/support/MemoryList.h"
#include "tests/support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

namespace {
const QString kCheck = QString(64, QLatin1Char('A'));
const QString kOtherCheck = QString(64, QLatin1Char('B'));

using SecuStore = BookTest;
}

TEST_F(SecuStore, EntriesRoundTripAndNeedTheirCheckValue)
{
    int first = -1, second = -1;
    // The quote and the statement inside the title must be stored as text: were they pasted into
    // the SQL, the insert would break or t_secu would be gone for the steps below.
    const QString title = QStringLiteral("새마을's 금고 '); drop table t_secu; --");
    ASSERT_TRUE(InsertSecu(title, kCheck, first));
    ASSERT_TRUE(InsertSecu(QStringLiteral("은행"), kOtherCheck, second));
    EXPECT_EQ(second, first + 1);

    // A new entry has only its title and check value.
    QString memo = QStringLiteral("x"), data = QStringLiteral("x"), numbers = QStringLiteral("x");
    ASSERT_TRUE(GetSecu(first, kCheck, memo, data, numbers));
    EXPECT_TRUE(memo.isEmpty() && data.isEmpty() && numbers.isEmpty());

    // 255 characters are accepted for the numbers here; the next test has 256 refused for the data
    // and for the title.
    ASSERT_TRUE(UpdateSecu(first, kOtherCheck, QStringLiteral("0A1B"), QStringLiteral("2C3D"), QString(255, QLatin1Char('F')),
                           QStringLiteral("it's 바뀜")));
    // The save took the new check value: the old one opens nothing and leaves the outputs alone.
    memo = data = numbers = QStringLiteral("keep");
    bool found = true;
    // True with found false means that the query ran and matched nothing. A wrong check value and
    // an unknown key end the same way, and found starts as true before both to show that it is
    // written.
    EXPECT_TRUE(GetSecu(first, kCheck, memo, data, numbers, &found));
    EXPECT_FALSE(found);
    found = true;
    EXPECT_TRUE(GetSecu(first + 10, kOtherCheck, memo, data, numbers, &found));
    EXPECT_FALSE(found);
    EXPECT_EQ(memo + data + numbers, QStringLiteral("keepkeepkeep"));
    ASSERT_TRUE(GetSecu(first, kOtherCheck, memo, data, numbers, &found));
    EXPECT_TRUE(found);
    EXPECT_EQ(memo, QStringLiteral("0A1B"));
    EXPECT_EQ(data, QStringLiteral("2C3D"));
    EXPECT_EQ(numbers, QString(255, QLatin1Char('F')));

    MemoryCombo combo;
    combo.AddString(QStringLiteral("old"));
    // Filling replaces the old line of the list, and the item data of a line carries the key of
    // its entry.
    ASSERT_TRUE(FillSecuList(&combo));
    ASSERT_EQ(combo.GetCount(), 2);
    EXPECT_EQ(combo.GetText(0), QStringLiteral("it's 바뀜"));
    EXPECT_EQ(combo.GetItemData(0), first);
    EXPECT_EQ(combo.GetText(1), QStringLiteral("은행"));
    EXPECT_EQ(combo.GetItemData(1), second);

    ASSERT_TRUE(DeleteSecu(first));
    ASSERT_TRUE(DeleteSecu(second));
    ASSERT_TRUE(FillSecuList(&combo));
    EXPECT_EQ(combo.GetCount(), 0);
}

TEST_F(SecuStore, UnwrittenValuesAndFailedQueriesAreReported)
{
    int key = -1;
    ASSERT_TRUE(InsertSecu(QStringLiteral("은행"), kCheck, key));
    const QString tooLong(256, QLatin1Char('F'));
    EXPECT_FALSE(UpdateSecu(key, kCheck, QString(), tooLong, QString(), QStringLiteral("은행")));
    // No entry has this key, so the update touches no row, and that counts as a failure.
    EXPECT_FALSE(UpdateSecu(key + 1, kCheck, QString(), QString(), QString(), QStringLiteral("없음")));
    int untouched = -7;
    EXPECT_FALSE(InsertSecu(tooLong, kCheck, untouched));
    EXPECT_EQ(untouched, -7);
    EXPECT_EQ(book_fixture::Rows(QStringLiteral("select s_title, s_datas from t_secu")).toStdString(), "은행|");

    MessageBoxRecorder boxes;
    // A key that cannot be read keeps no entry behind the failure.
    g_db.SetFailureInjection([](const QString& statement) { return statement.contains(QLatin1String("@@identity")); });
    // The row is written before its key is read back, so the refusal has to take the row out
    // again: the count below stays 1.
    EXPECT_FALSE(InsertSecu(QStringLiteral("카드"), kCheck, untouched));
    EXPECT_EQ(boxes.Last(), QStringLiteral("Error 5"));
    EXPECT_EQ(untouched, -7);
    EXPECT_EQ(book_fixture::Rows(QStringLiteral("select count(*) from t_secu")).toStdString(), "1");

    // A failing query is no wrong check value, and shows nothing that could hold the check value.
    g_db.SetFailureInjection([](const QString& statement) { return statement.contains(QLatin1String("s_pw")); });
    QString memo, data, numbers;
    const qsizetype shown = boxes.Texts().size();
    EXPECT_FALSE(GetSecu(key, kCheck, memo, data, numbers));
    EXPECT_EQ(boxes.Texts().size(), shown);
    g_db.SetFailureInjection({});

    g_db.Close();
    MemoryCombo combo;
    EXPECT_FALSE(FillSecuList(&combo));
    EXPECT_FALSE(DeleteSecu(key));
}
