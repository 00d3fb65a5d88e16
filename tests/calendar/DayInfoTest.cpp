#include "calendar/DayInfo.h"

#include <gtest/gtest.h>

namespace {
class DayInfo : public ::testing::Test
{
protected:
    void SetUp() override { LoadBuiltinDayInfo(); }
    void TearDown() override { LoadBuiltinDayInfo(); }

    static _tagDayInfo User(int month, int day, const char* name, int calendar = 1, int flag = 0)
    {
        return {month, day, flag, calendar, QString::fromUtf8(name)};
    }
};

// Names as UTF-8, so a failure prints them.
std::string Names(const CKoreanDate& d)
{
    QString names;
    const bool any = d.GetDayInfo(names);
    EXPECT_EQ(any, !names.isEmpty());
    return names.toStdString();
}
}

TEST_F(DayInfo, BuiltinHolidaysAndNames)
{
    struct Case { int year, month, day; bool holiday; const char* names; };
    const Case cases[] = {
        {2024, 2, 9, true, ""},          // lunar 2023-12-30: new year's eve, no name
        {2024, 2, 10, true, "설날"},
        {2024, 2, 11, true, ""},         // lunar 1/2
        {2022, 1, 31, true, ""},         // eve at the end of a 29-day month 12
        {2022, 1, 30, true, ""},         // a Sunday
        {2022, 1, 28, false, ""},        // lunar 12/26, a Friday
        {2023, 9, 28, true, ""},
        {2023, 9, 29, true, "추석"},
        {2023, 9, 30, true, ""},
        {2024, 2, 17, false, ""},        // a plain Saturday
        {2024, 2, 18, true, ""},         // a plain Sunday
        {2020, 5, 30, true, "석가탄신일"},  // lunar 4/8 in the leap month shares the key
        {2020, 4, 30, true, "석가탄신일"},
        {2009, 10, 3, true, "개천절,추석"},
        {2017, 10, 3, true, "개천절"},    // lunar 8/14 has no name
        {2024, 3, 3, true, "납세자의 날"},  // a commemoration day, on a Sunday
        {2024, 3, 4, false, ""},
        {2024, 5, 8, false, "어버이날"},
        {1800, 1, 1, true, "신정"},       // outside the lunar table: solar key and weekday only
        {2050, 1, 24, false, ""},        // lunar 1/2 on a Monday, past the table
    };
    for (const Case& c : cases) {
        const CKoreanDate d(c.year, c.month, c.day);
        ASSERT_EQ(d.GetYear(), c.year);
        EXPECT_EQ(d.IsHoliday(), c.holiday) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(IsBuiltinHoliday(d), c.holiday) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(Names(d), c.names) << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST_F(DayInfo, UserDaysComeFirstLatestFirst)
{
    AddUserDayInfo(User(5, 5, "A"));
    AddUserDayInfo(User(5, 5, "B"));
    AddUserDayInfo(User(3, 12, "음력", 2));  // lunar 3/12 = 2023-05-01
    AddUserDayInfo(User(5, 1, "양력"));
    EXPECT_EQ(Names(CKoreanDate(2023, 5, 5)), "B,A,어린이날");
    EXPECT_EQ(Names(CKoreanDate(2023, 5, 1)), "양력,음력,근로자의 날");

    // A new load starts from the built-in days alone.
    LoadBuiltinDayInfo();
    EXPECT_EQ(Names(CKoreanDate(2023, 5, 5)), "어린이날");
}

TEST_F(DayInfo, UserFlagNeverMakesAHoliday)
{
    AddUserDayInfo(User(6, 12, "결혼기념일", 1, 2));
    AddUserDayInfo(User(5, 7, "생일", 2, 2));  // lunar 5/7 = 2024-06-12 as well
    AddUserDayInfo(User(6, 13, "안 표시", 1, 0));
    bool flagged = false;
    EXPECT_FALSE(CKoreanDate(2024, 6, 12).IsHoliday(&flagged));
    EXPECT_TRUE(flagged);
    EXPECT_FALSE(CKoreanDate(2024, 6, 13).IsHoliday(&flagged));
    EXPECT_FALSE(flagged);
    EXPECT_TRUE(CKoreanDate(2025, 6, 1).IsHoliday(&flagged));  // lunar 5/6, a Sunday
    EXPECT_FALSE(flagged);
}

TEST_F(DayInfo, AddDayNameMerges)
{
    struct Case { const char* stored; bool present; const char* added; const char* result; };
    const Case cases[] = {
        {"", false, "", ""}, {"", false, "A", "A"}, {"A", true, "B", "B,A"},
        {"", true, "B", "B"}, {"A", true, "", "A"},
    };
    for (const Case& c : cases) {
        QMap<QString, QString> map;
        if (c.present)
            map.insert(QStringLiteral("1,1"), QString::fromUtf8(c.stored));
        AddDayName(QStringLiteral("1,1"), QString::fromUtf8(c.added), map);
        ASSERT_TRUE(map.contains(QStringLiteral("1,1")));
        EXPECT_EQ(map.value(QStringLiteral("1,1")), QString::fromUtf8(c.result)) << c.stored << " + " << c.added;
    }
    EXPECT_EQ(DayKey(3, 3, 1), QStringLiteral("3,3"));
    EXPECT_EQ(DayKey(8, 15, 2), QStringLiteral("108,115"));
}

// Business-day rules must not depend on whether the calendar has loaded its tables yet.
TEST_F(DayInfo, BuiltinHolidayTestNeedsNoLoad)
{
    g_setHolidayKeys.clear();
    EXPECT_FALSE(CKoreanDate(2024, 3, 1).IsHoliday());
    EXPECT_TRUE(IsBuiltinHoliday(CKoreanDate(2024, 3, 1)));
}
