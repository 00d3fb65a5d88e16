/*
 * Checks the conversion between solar and Korean lunar dates, the arithmetic in both calendars,
 * and the month lengths, week counts and text formats built on them. Most tests set a date in one
 * calendar and compare its complete reading in both, through one shared helper. Fixed cases pin
 * known dates and the edges of the lunar table, and a walk over every solar day from 1841-01-23 to
 * 2043-12-31 checks that the days join up without gaps. Refused operations are also checked for
 * leaving the date as it was.
 */
#include "calendar/CKoreanDate.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace {
// One day as both calendars show it. A day without a lunar reading has 0 for the lunar year, month
// and day, and leap is false.
struct Reading
{
    int year, month, day;
    int lunarYear, lunarMonth, lunarDay;
    bool leap;
};

// Writes both readings on one line for failure messages, so a single wrong field is shown together
// with the whole date.
std::string Text(const CKoreanDate& d)
{
    return QStringLiteral("%1-%2-%3 = L%4-%5-%6%7")
        .arg(d.GetYear())
        .arg(d.GetMonth())
        .arg(d.GetDay())
        .arg(d.GetYear(CKoreanDate::Lunar))
        .arg(d.GetMonth(CKoreanDate::Lunar))
        .arg(d.GetDay(CKoreanDate::Lunar))
        .arg(d.IsLeapMonth() ? QStringLiteral(" leap") : QString())
        .toStdString();
}

// Uses EXPECT rather than ASSERT so that one run reports every field that differs.
void ExpectReading(const CKoreanDate& d, const Reading& r)
{
    EXPECT_EQ(d.GetYear(), r.year) << Text(d);
    EXPECT_EQ(d.GetMonth(), r.month) << Text(d);
    EXPECT_EQ(d.GetDay(), r.day) << Text(d);
    EXPECT_EQ(d.GetYear(CKoreanDate::Lunar), r.lunarYear) << Text(d);
    EXPECT_EQ(d.GetMonth(CKoreanDate::Lunar), r.lunarMonth) << Text(d);
    EXPECT_EQ(d.GetDay(CKoreanDate::Lunar), r.lunarDay) << Text(d);
    EXPECT_EQ(d.IsLeapMonth(), r.leap) << Text(d);
}
}

// Both directions, on the table's edges, leap months and well-known Korean holidays (2017 has
// its leap month after month 5 in the Korean calendar, not after month 6).
TEST(KoreanDate, ConvertsBothWays)
{
    const Reading cases[] = {
        {1841, 1, 23, 1841, 1, 1, false},  {2000, 1, 1, 1999, 11, 25, false},
        {2023, 3, 22, 2023, 2, 1, true},   {2023, 4, 19, 2023, 2, 29, true},
        {2023, 4, 20, 2023, 3, 1, false},  {2024, 2, 9, 2023, 12, 30, false},
        {2024, 2, 10, 2024, 1, 1, false},  {2012, 5, 21, 2012, 4, 1, false},
        {2020, 5, 23, 2020, 4, 1, true},   {2043, 12, 31, 2043, 12, 1, false},
        {2017, 6, 24, 2017, 5, 1, true},   {2025, 1, 29, 2025, 1, 1, false},
        {2024, 9, 17, 2024, 8, 15, false}, {2025, 10, 6, 2025, 8, 15, false},
        {1900, 1, 31, 1900, 1, 1, false},  {2025, 5, 5, 2025, 4, 8, false},
    };
    // Each row is entered once from its solar side and once from its lunar side, and both objects
    // must give the same full reading. The leap flag is needed on the lunar side, because 2023 has
    // two months numbered 2.
    for (const Reading& r : cases) {
        SCOPED_TRACE(testing::Message() << r.year << "-" << r.month << "-" << r.day);
        CKoreanDate solar;
        ASSERT_TRUE(solar.SetDate(r.year, r.month, r.day, CKoreanDate::Solar));
        ExpectReading(solar, r);
        CKoreanDate lunar;
        ASSERT_TRUE(lunar.SetDate(r.lunarYear, r.lunarMonth, r.lunarDay, CKoreanDate::Lunar, r.leap));
        ExpectReading(lunar, r);
        EXPECT_EQ(lunar.GetDayOfWeek(), solar.GetDayOfWeek());
    }

    CKoreanDate d(1841, 1, 23);
    // Day numbers count from 0001-01-01 as day 1. Weekdays run from 1 for Sunday to 7 for
    // Saturday, so 2000-01-01, a Saturday, gives 7 and the Monday 0001-01-01 gives 2.
    EXPECT_EQ(d.GetDayNumber(), 672069);
    EXPECT_EQ(CKoreanDate(2000, 1, 1).GetDayOfWeek(), 7);
    EXPECT_EQ(CKoreanDate::DayOfWeek(1, 1, 1), 2);

    // Late lunar 2043 lies in January 2044, which has no lunar reading of its own.
    ASSERT_TRUE(d.SetDate(2043, 12, 30, CKoreanDate::Lunar));
    ExpectReading(d, {2044, 1, 29, 2043, 12, 30, false});
    ASSERT_TRUE(d.SetDate(2044, 1, 29));
    // The same solar day that was just reached from the lunar side now reads as zeros. Reusing the
    // object also shows that the earlier lunar values are cleared and do not linger.
    ExpectReading(d, {2044, 1, 29, 0, 0, 0, false});
    ASSERT_TRUE(d.SetDate(1841, 1, 22));
    ExpectReading(d, {1841, 1, 22, 0, 0, 0, false});
}

// Every day of the table: solar to lunar to solar is the same day, and the lunar reading
// advances one day at a time through regular and leap months.
TEST(KoreanDate, EveryDayRoundTrips)
{
    CKoreanDate previous(1841, 1, 23);
    ASSERT_EQ(previous.GetYear(CKoreanDate::Lunar), 1841);
    int days = 1;
    // QDate supplies the sequence of solar days, so the walk does not depend on the arithmetic of
    // the class under test. The ASSERT macros end the test at the first bad day, which avoids a
    // flood of follow-on failures.
    for (QDate day(1841, 1, 24); day <= QDate(2043, 12, 31); day = day.addDays(1), ++days) {
        CKoreanDate d;
        ASSERT_TRUE(d.SetDate(day.year(), day.month(), day.day()));
        ASSERT_NE(d.GetYear(CKoreanDate::Lunar), 0) << Text(d);
        // Wraps from 7 back to 1: after a Saturday, 7 % 7 + 1 = 1, a Sunday.
        ASSERT_EQ(d.GetDayOfWeek(), previous.GetDayOfWeek() % 7 + 1) << Text(d);

        CKoreanDate back;
        ASSERT_TRUE(back.SetDate(d.GetYear(CKoreanDate::Lunar), d.GetMonth(CKoreanDate::Lunar),
                                 d.GetDay(CKoreanDate::Lunar), CKoreanDate::Lunar, d.IsLeapMonth()));
        ASSERT_EQ(back.GetDayNumber(), d.GetDayNumber()) << Text(d);

        const int py = previous.GetYear(CKoreanDate::Lunar);
        const int pm = previous.GetMonth(CKoreanDate::Lunar);
        const bool pleap = previous.IsLeapMonth();
        if (d.GetDay(CKoreanDate::Lunar) != 1) {
            ASSERT_EQ(d.GetDay(CKoreanDate::Lunar), previous.GetDay(CKoreanDate::Lunar) + 1) << Text(d);
            ASSERT_EQ(d.GetMonth(CKoreanDate::Lunar), pm) << Text(d);
            ASSERT_EQ(d.IsLeapMonth(), pleap) << Text(d);
        } else {
            // A new lunar month may begin only after the previous one has run to its full length,
            // 29 or 30 days.
            ASSERT_EQ(previous.GetDay(CKoreanDate::Lunar), previous.GetDaysInMonth(CKoreanDate::Lunar)) << Text(d);
            // A leap month directly follows the regular month of the same number, so the number
            // repeats and only the flag changes. When the previous month was itself the leap one,
            // the number has to move on.
            if (!pleap && CKoreanDate::HasLeapMonth(py, pm)) {
                ASSERT_TRUE(d.IsLeapMonth() && d.GetMonth(CKoreanDate::Lunar) == pm) << Text(d);
            } else {
                ASSERT_FALSE(d.IsLeapMonth()) << Text(d);
                // After month 12 this gives 12 % 12 + 1 = 1, and the lunar year goes up by one.
                ASSERT_EQ(d.GetMonth(CKoreanDate::Lunar), pm % 12 + 1) << Text(d);
                ASSERT_EQ(d.GetYear(CKoreanDate::Lunar), pm == 12 ? py + 1 : py) << Text(d);
            }
        }
        previous = d;
    }
    EXPECT_EQ(days, 74151 - 29);  // lunar 2043 runs on to 2044-01-29
}

TEST(KoreanDate, MonthLengthsAndValidity)
{
    struct Case { int year, month, calendar; bool leap; int days; };
    // A length of 0 means that the month does not exist: a leap month the year lacks, a month
    // number outside 1 to 12, or a lunar year outside the table. The leap flag has no effect on a
    // solar month. Selector 7 must give the 29 days of lunar month 4, since solar April would have
    // 30.
    const Case cases[] = {
        {2023, 2, CKoreanDate::Lunar, true, 29},  {2023, 2, CKoreanDate::Lunar, false, 30},
        {2023, 3, CKoreanDate::Lunar, true, 0},   {2012, 3, CKoreanDate::Lunar, true, 30},
        {1840, 1, CKoreanDate::Lunar, false, 0},  {2044, 1, CKoreanDate::Lunar, false, 0},
        {1900, 2, CKoreanDate::Solar, false, 28}, {2000, 2, CKoreanDate::Solar, false, 29},
        {2024, 2, CKoreanDate::Solar, true, 29},  {2023, 13, CKoreanDate::Solar, false, 0},
        {2023, 0, CKoreanDate::Lunar, false, 0},  {2023, 4, 7, false, 29},  // any selector but 1 is lunar
    };
    for (const Case& c : cases)
        EXPECT_EQ(CKoreanDate::MonthDays(c.year, c.month, c.calendar, c.leap), c.days)
            << c.year << "-" << c.month << " calendar " << c.calendar << " leap " << c.leap;

    EXPECT_TRUE(CKoreanDate::HasLeapMonth(2023, 2));
    EXPECT_FALSE(CKoreanDate::HasLeapMonth(2023, 3));
    EXPECT_FALSE(CKoreanDate::HasLeapMonth(2044, 1));
    // Regular month 2 of 2023 has 30 days but its leap twin only 29, so the validity check has to
    // take the flag into account.
    EXPECT_FALSE(CKoreanDate::IsValidDate(2023, 2, 30, CKoreanDate::Lunar, true));
    EXPECT_FALSE(CKoreanDate::IsValidDate(0, 1, 1, CKoreanDate::Solar, false));
    EXPECT_EQ(CKoreanDate::DayNumber(2023, 2, 29), -1);
}

TEST(KoreanDate, RefusedDatesLeaveTheValueAlone)
{
    // The constructor falls back to today's date when it gets an impossible date or none, so the
    // clock is fixed to make the last two readings predictable.
    Clock::SetFixed(QDateTime(QDate(2024, 6, 12), QTime(10, 0)));
    CKoreanDate d(2024, 2, 10);
    EXPECT_FALSE(d.SetDate(1, 5, 5));  // a valid solar year, but refused
    EXPECT_FALSE(d.SetDate(2023, 2, 29));
    EXPECT_FALSE(d.SetDate(2023, 3, 1, CKoreanDate::Lunar, true));
    EXPECT_FALSE(d.SetDate(1840, 1, 1, CKoreanDate::Lunar));
    // Four refusals in a row must leave both the solar and the lunar reading of the starting date
    // intact.
    ExpectReading(d, {2024, 2, 10, 2024, 1, 1, false});

    ExpectReading(CKoreanDate(2023, 2, 29), {2024, 6, 12, 2024, 5, 7, false});
    ExpectReading(CKoreanDate(), {2024, 6, 12, 2024, 5, 7, false});
}

namespace {
// One addition: the start, the amounts to add, the calendar to count in, the expected return value
// and the expected date. When the addition is refused, the expected date equals the start.
struct AddCase
{
    const char* name;
    Reading from;  // a solar date, or with year 0 the lunar one
    int years, months, days, calendar;
    bool ok;
    Reading to;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AddCase. It prints the case name instead of the raw bytes of the struct.
void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }

class KoreanDateAdd : public ::testing::TestWithParam<AddCase>
{
};

constexpr int S = CKoreanDate::Solar;
constexpr int L = CKoreanDate::Lunar;
}

TEST_P(KoreanDateAdd, MovesInItsCalendar)
{
    const AddCase& c = GetParam();
    CKoreanDate d;
    // Solar rows leave the lunar fields of the start at 0, and lunar rows leave its solar fields
    // at 0. Only the expected date is filled in for both calendars.
    if (c.from.year != 0)
        ASSERT_TRUE(d.SetDate(c.from.year, c.from.month, c.from.day));
    else
        ASSERT_TRUE(d.SetDate(c.from.lunarYear, c.from.lunarMonth, c.from.lunarDay, L, c.from.leap));
    EXPECT_EQ(d.Add(c.years, c.months, c.days, c.calendar), c.ok);
    ExpectReading(d, c.to);
}

// A day too large for the target month is cut to its last day, as 31 January plus one month gives
// 28 February. In lunar counting the leap month is a step of its own, so one month after 2/15 of
// 2023 is leap 2/15, and one more is 3/15. A year without that leap month falls back to the
// regular month of the same number. The lambda turns each name into part of the test name, so
// names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    KoreanDate, KoreanDateAdd,
    ::testing::Values(
        AddCase{"MonthEndClamps", {2023, 1, 31, 0, 0, 0, false}, 0, 1, 0, S, true, {2023, 2, 28, 2023, 2, 9, false}},
        AddCase{"BackOverNewYear", {2024, 1, 15, 0, 0, 0, false}, 0, -1, 0, S, true, {2023, 12, 15, 2023, 11, 3, false}},
        AddCase{"FourteenMonths", {2023, 1, 15, 0, 0, 0, false}, 0, 14, 0, S, true, {2024, 3, 15, 2024, 2, 6, false}},
        AddCase{"LeapDayPlusAYear", {2024, 2, 29, 0, 0, 0, false}, 1, 0, 0, S, true, {2025, 2, 28, 2025, 2, 1, false}},
        AddCase{"DaysOverAYearEnd", {2023, 12, 31, 0, 0, 0, false}, 0, 0, 1, S, true, {2024, 1, 1, 2023, 11, 20, false}},
        AddCase{"DaysBackwards", {2024, 3, 1, 0, 0, 0, false}, 0, 0, -1, S, true, {2024, 2, 29, 2024, 1, 20, false}},
        AddCase{"BelowYearOneRefused", {2, 1, 1, 0, 0, 0, false}, -2, 0, 0, S, false, {2, 1, 1, 0, 0, 0, false}},
        AddCase{"IntoTheLeapMonth", {0, 0, 0, 2023, 2, 15, false}, 0, 1, 0, L, true, {2023, 4, 5, 2023, 2, 15, true}},
        AddCase{"OutOfTheLeapMonth", {0, 0, 0, 2023, 2, 15, true}, 0, 1, 0, L, true, {2023, 5, 4, 2023, 3, 15, false}},
        AddCase{"BackIntoTheLeapMonth", {0, 0, 0, 2023, 3, 15, false}, 0, -1, 0, L, true, {2023, 4, 5, 2023, 2, 15, true}},
        AddCase{"BackOutOfTheLeapMonth", {0, 0, 0, 2023, 2, 15, true}, 0, -1, 0, L, true, {2023, 3, 6, 2023, 2, 15, false}},
        AddCase{"LeapMonthIntoAPlainYear", {0, 0, 0, 2023, 2, 10, true}, 1, 0, 0, L, true, {2024, 3, 19, 2024, 2, 10, false}},
        AddCase{"Day30IntoA29DayMonth", {0, 0, 0, 2023, 3, 30, false}, 1, 0, 0, L, true, {2024, 5, 7, 2024, 3, 29, false}},
        AddCase{"LunarDays", {0, 0, 0, 2023, 12, 30, false}, 0, 0, 1, L, true, {2024, 2, 10, 2024, 1, 1, false}},
        AddCase{"PastTheTableRefused", {0, 0, 0, 2043, 12, 1, false}, 1, 0, 0, L, false, {2043, 12, 31, 2043, 12, 1, false}}),
    [](const ::testing::TestParamInfo<AddCase>& param) { return std::string(param.param.name); });

// Without a lunar reading to start from, even adding a single lunar day is refused. The final day
// of 2 shows that only the solar addition moved the date.
TEST(KoreanDate, NoLunarArithmeticOutsideTheTable)
{
    CKoreanDate outside(2050, 1, 1);
    EXPECT_FALSE(outside.AddLunar(0, 0, 1));
    EXPECT_TRUE(outside.AddSolar(0, 0, 1));
    EXPECT_EQ(outside.GetDay(), 2);
}

TEST(KoreanDate, WeeksAndFormat)
{
    // Weeks are calendar rows starting on Sunday. February 2015 starts on a Sunday and fills
    // exactly 4 rows. January 2022 has only its first day in row 1, so the 2nd opens row 2 and the
    // 31st falls in row 6.
    EXPECT_EQ(CKoreanDate(2015, 2, 10).GetWeeksInMonth(), 4);
    EXPECT_EQ(CKoreanDate(2022, 1, 10).GetWeeksInMonth(), 6);  // 31 days from a Saturday
    EXPECT_EQ(CKoreanDate(2022, 1, 1).GetWeekOfMonth(), 1);
    EXPECT_EQ(CKoreanDate(2022, 1, 2).GetWeekOfMonth(), 2);
    EXPECT_EQ(CKoreanDate(2022, 1, 31).GetWeekOfMonth(), 6);

    // The solar form ends with the weekday. The lunar form leaves it out and marks a leap month at
    // the end instead.
    EXPECT_EQ(CKoreanDate(2024, 2, 10).Format(CKoreanDate::Solar), QStringLiteral("2024년 02월 10일 토요일"));
    EXPECT_EQ(CKoreanDate(2023, 3, 22).Format(CKoreanDate::Lunar), QStringLiteral("2023년 02월 01일(윤달)"));
    EXPECT_EQ(CKoreanDate(2024, 2, 10).Format(CKoreanDate::Lunar), QStringLiteral("2024년 01월 01일"));
}
