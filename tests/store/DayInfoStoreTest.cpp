/*
 * Exercises the user's own calendar days from stored row to displayed text. Rows go into the
 * book's database and are read, changed and deleted by key; they are then listed with the days
 * left, and merged with the built-in days that CKoreanDate reports. Most tests share the open book
 * g_db, some closing it or dropping its table to see how failures are reported. The last test
 * needs no book, as it passes the current time in directly.
 */
#include "calendar/DayInfo.h"
#include "platform/Clock.h"
#include "store/DayInfoStore.h"
#include "tests/store/BookFixture.h"
#include "tests/support/MemoryList.h"
#include "tests/support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

namespace {
// Leaves pkey at the row type's own default; a successful InsertDayInfo fills it in.
_tagDayInfoRow Row(int month, int day, const QString& name, bool isholi = false, bool islunar = false)
{
    _tagDayInfoRow row;
    row.month = month;
    row.day = day;
    row.name = name;
    row.isholi = isholi;
    row.islunar = islunar;
    return row;
}

// Uses EXPECT rather than ASSERT, so one run reports each field that differs.
void ExpectSame(const _tagDayInfoRow& a, const _tagDayInfoRow& b)
{
    EXPECT_EQ(a.pkey, b.pkey);
    EXPECT_EQ(a.month, b.month);
    EXPECT_EQ(a.day, b.day);
    EXPECT_EQ(a.isholi, b.isholi);
    EXPECT_EQ(a.islunar, b.islunar);
    EXPECT_EQ(a.name.toStdString(), b.name.toStdString());
}

class DayInfoStore : public BookTest
{
protected:
    void TearDown() override
    {
        // The calendar's day table outlives a test, so days loaded from one book would otherwise
        // still show up in later tests.
        LoadBuiltinDayInfo();
        BookTest::TearDown();
    }
};
}

TEST_F(DayInfoStore, RowsRoundTripWithQuotesAndTheNameLimit)
{
    // The quote and closing parenthesis would end the SQL literal if the name were pasted in raw;
    // it must come back unchanged.
    _tagDayInfoRow mother = Row(8, 15, QStringLiteral("엄마's 생일 '); drop table t_dayinfo; --"), true, true);
    ASSERT_TRUE(InsertDayInfo(mother));
    EXPECT_GT(mother.pkey, 0);
    _tagDayInfoRow longest = Row(12, 31, QString(255, QLatin1Char('x')));
    ASSERT_TRUE(InsertDayInfo(longest));
    EXPECT_EQ(longest.pkey, mother.pkey + 1);

    _tagDayInfoRow read;
    ASSERT_TRUE(GetDayInfo(mother.pkey, read));
    ExpectSame(read, mother);
    ASSERT_TRUE(GetDayInfo(longest.pkey, read));
    ExpectSame(read, longest);

    mother.month = 3;
    mother.day = 1;
    mother.isholi = false;
    mother.islunar = false;
    // Both quotes must survive: escaping that is undone once too often would return "it's".
    mother.name = QStringLiteral("it''s");
    ASSERT_TRUE(UpdateDayInfo(mother));
    ASSERT_TRUE(GetDayInfo(mother.pkey, read));
    ExpectSame(read, mother);

    // A name past 255 characters is refused; the stored row stays as it was.
    _tagDayInfoRow tooLong = Row(1, 1, QString(256, QLatin1Char('x')));
    EXPECT_FALSE(InsertDayInfo(tooLong));
    EXPECT_EQ(tooLong.pkey, -1);
    _tagDayInfoRow changed = mother;
    changed.name = tooLong.name;
    EXPECT_FALSE(UpdateDayInfo(changed));
    ASSERT_TRUE(GetDayInfo(mother.pkey, read));
    ExpectSame(read, mother);

    // An update of a key that matches nothing stores nothing.
    _tagDayInfoRow missing = mother;
    missing.pkey = longest.pkey + 100;
    EXPECT_FALSE(UpdateDayInfo(missing));

    ASSERT_TRUE(DeleteDayInfo(mother.pkey));
    // Filled with recognisable values so that a lookup that finds nothing but still writes to its
    // output is noticed.
    _tagDayInfoRow untouched = Row(2, 2, QStringLiteral("keep"));
    EXPECT_FALSE(GetDayInfo(mother.pkey, untouched));  // no row: no message either
    ExpectSame(untouched, Row(2, 2, QStringLiteral("keep")));
}

TEST_F(DayInfoStore, ListShowsDaysLeftInDateOrder)
{
    // The list reads the current time from Clock, so the day counts below hold only for this
    // moment.
    Clock::SetFixed(QDateTime(QDate(2023, 5, 1), QTime(10, 0)));
    // Inserted out of date order on purpose. The 29 February row has no date in 2023 and today's
    // has already begun, so both show an empty last column.
    _tagDayInfoRow rows[] = {
        Row(8, 15, QStringLiteral("추석 모임"), false, true), Row(5, 3, QStringLiteral("셋째"), true),
        Row(5, 1, QStringLiteral("오늘")), Row(2, 29, QStringLiteral("윤일")), Row(5, 2, QStringLiteral("내일")),
    };
    for (_tagDayInfoRow& row : rows)
        ASSERT_TRUE(InsertDayInfo(row));

    MemoryList list;
    for (const char* heading : {"월", "일", "표시", "음력", "이름", "남은 날"})
        list.InsertColumn(list.GetColumnCount(), QString::fromUtf8(heading), IListControl::AlignLeft, 50);
    list.InsertItem(0, QStringLiteral("old row"));
    ASSERT_TRUE(FillDayInfoList(&list));
    EXPECT_EQ(list.AllRows().join(QLatin1Char('\n')).toStdString(),
              "2 | 29 | 아니오 | 양력 | 윤일 | \n"
              "5 | 1 | 아니오 | 양력 | 오늘 | \n"
              "5 | 2 | 아니오 | 양력 | 내일 | 0일\n"
              "5 | 3 | 예 | 양력 | 셋째 | 1일\n"
              "8 | 15 | 아니오 | 음력 | 추석 모임 | 150일(2023-9-29)");
    // Item data carries the row's key: the fourth line is 5/3, which was inserted second.
    EXPECT_EQ(list.GetItemData(3), rows[1].pkey);

    // A query that cannot run leaves the list alone.
    g_db.Close();
    // The old lines can survive only if the list is cleared after the query has succeeded.
    EXPECT_FALSE(FillDayInfoList(&list));
    EXPECT_EQ(list.GetItemCount(), 5);
}

TEST_F(DayInfoStore, CalendarReloadAddsTheStoredDays)
{
    _tagDayInfoRow rows[] = {
        Row(5, 5, QStringLiteral("abcdefghijklmnopqrstuvwxy"), true),
        Row(4, 8, QStringLiteral("가나다라마바사아자차"), false, true),
    };
    for (_tagDayInfoRow& row : rows)
        ASSERT_TRUE(InsertDayInfo(row));
    // Added to the calendar but not to the table, so the reload has to drop it.
    AddUserDayInfo({1, 2, 2, 1, QStringLiteral("지난 사용자")});

    ASSERT_TRUE(LoadDayInfoToCalendar());
    QString names;
    CKoreanDate(2023, 1, 2).GetDayInfo(names);
    EXPECT_TRUE(names.isEmpty());
    bool flagged = false;
    const CKoreanDate childrensDay(2023, 5, 5);
    EXPECT_TRUE(childrensDay.IsHoliday(&flagged));
    EXPECT_TRUE(flagged);
    childrensDay.GetDayInfo(names);
    // The 25-letter name is cut to 19 letters, a to s, and stands before the built-in name.
    EXPECT_EQ(names.toStdString(), "abcdefghijklmnopqrs,어린이날");
    // Nine double-byte letters fit in 19 bytes; the tenth would be split and is dropped.
    CKoreanDate(2023, 5, 27).GetDayInfo(names);  // lunar 4/8 of 2023
    EXPECT_EQ(names.toStdString(), "가나다라마바사아자,석가탄신일");
    // flagged is still true from 5/5, so false here proves that the call writes it.
    CKoreanDate(2023, 5, 27).IsHoliday(&flagged);
    EXPECT_FALSE(flagged);

    // Without the table the built-in days still come back.
    ASSERT_TRUE(g_db.Execute(QStringLiteral("drop table t_dayinfo")));
    // False reports the failed query, yet the stored name is gone from 5/5 as well: the reset to
    // built-in days does not depend on the table.
    EXPECT_FALSE(LoadDayInfoToCalendar());
    childrensDay.GetDayInfo(names);
    EXPECT_EQ(names.toStdString(), "어린이날");
}

// A read that cannot run is told apart from a missing row and left to the caller to name.
TEST_F(DayInfoStore, FailedReadsAreNoMissingRows)
{
    _tagDayInfoRow row = Row(1, 1, QStringLiteral("keep"));
    bool read = false;
    EXPECT_FALSE(GetDayInfo(1, row, &read));
    EXPECT_TRUE(read);
    g_db.Close();
    MessageBoxRecorder boxes;
    EXPECT_FALSE(GetDayInfo(1, row, &read));
    // read was true after the missing row, so the failed query must actively set it to false.
    EXPECT_FALSE(read);
    EXPECT_EQ(row.name, QStringLiteral("keep"));
    EXPECT_TRUE(boxes.Texts().isEmpty());
    EXPECT_FALSE(InsertDayInfo(row));
    EXPECT_FALSE(DeleteDayInfo(1));
}

// The count is whole 24-hour spans from now to the midnight that starts the day. From 1 May 10:00
// to 31 December is 244 dates but 243 full days, and a midnight already past gives no count.
TEST(DayInfoRemaining, CountsWholeDaysFromNow)
{
    struct Case { const char* name; QDateTime now; int month, day; bool lunar, ok; const char* text; };
    const QDateTime may1 = QDateTime(QDate(2023, 5, 1), QTime(10, 0));
    const Case cases[] = {
        {"38 hours are one day", may1, 5, 3, false, true, "1일"},
        {"tomorrow", may1, 5, 2, false, true, "0일"},
        {"today has begun", may1, 5, 1, false, false, ""},
        {"today at midnight", QDateTime(QDate(2023, 5, 1), QTime(0, 0)), 5, 1, false, true, "0일"},
        {"passed this year", may1, 4, 30, false, false, ""},
        {"29 February of a common year", may1, 2, 29, false, false, ""},
        {"lunar with its solar date", may1, 8, 15, true, true, "150일(2023-9-29)"},
        {"lunar day that does not exist", may1, 1, 30, true, false, ""},  // lunar 2023 month 1 has 29 days
        {"end of the year", may1, 12, 31, false, true, "243일"},
    };
    for (const Case& c : cases) {
        // Starts non-empty because a refused day must clear the text, unlike GetDayInfo, which
        // leaves its row alone.
        QString text = QStringLiteral("stale");
        EXPECT_EQ(DayInfoRemaining(c.now, c.month, c.day, c.lunar, text), c.ok) << c.name;
        EXPECT_EQ(text.toStdString(), c.text) << c.name;
    }
}
