/*
 * Checks the date arithmetic of accounting months, which start on a configurable basis day instead
 * of the first. One set of cases fixes the clock and the option and asks for the period around
 * today; another steps forward or back from a pair of date texts. The last tests run the
 * underlying rule over three years for basis days 0 to 31 and check that months join up, that
 * dates map back to their month and that stepping agrees with the rule.
 */
#include "platform/COption.h"
#include "platform/Clock.h"
#include "store/AccountingPeriod.h"
#include "store/DataHelpers.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {
QString Text(const QDate& date)
{
    return DateToString(date.year(), date.month(), date.day());
}

QString Range(const AccountingMonth& period)
{
    return Text(period.start) + QStringLiteral(" ~ ") + Text(period.end);
}

struct TodayCase {
    const char* name;
    // 1 to 31 is a day of the month, 0 means the month's last day, and a value outside that range
    // counts as 1.
    int basisDay;
    QDate today;
    const char* period;
};

class AccountingPeriodToday : public ::testing::TestWithParam<TodayCase> {};

// Both entry points take the basis day from the option and today from the clock, so these are set
// first. The numeric and the text form must then give the same period.
TEST_P(AccountingPeriodToday, ContainsToday)
{
    const TodayCase& c = GetParam();
    g_optBasisDay.SetInt(c.basisDay);
    Clock::SetFixed(QDateTime(c.today, QTime(9, 30)));
    int y1 = 0, m1 = 0, d1 = 0, y2 = 0, m2 = 0, d2 = 0;
    GetAccountingPeriod(y1, m1, d1, y2, m2, d2);
    EXPECT_EQ((DateToString(y1, m1, d1) + QStringLiteral(" ~ ") + DateToString(y2, m2, d2)).toStdString(), c.period);
    QString start, end;
    CurrentAccountingPeriodText(start, end);
    EXPECT_EQ((start + QStringLiteral(" ~ ") + end).toStdString(), c.period);
}

// A period ends the day before the next one starts. If a month lacks the basis day, its start
// moves to the first of the following month: with day 31, February 2023 starts on March 1 and ends
// on March 30, since March starts on the 31st. Day 0 never moves on like that: it gives February
// 28 to March 30, then March 31 to April 29.
INSTANTIATE_TEST_SUITE_P(Cases, AccountingPeriodToday,
    ::testing::Values(
        TodayCase{"CalendarMonth", 1, QDate(2024, 2, 10), "2024-02-01 ~ 2024-02-29"},
        TodayCase{"Day25BeforeIt", 25, QDate(2023, 3, 10), "2023-02-25 ~ 2023-03-24"},
        TodayCase{"Day25OnIt", 25, QDate(2023, 3, 25), "2023-03-25 ~ 2023-04-24"},
        TodayCase{"Day25AcrossNewYear", 25, QDate(2024, 1, 10), "2023-12-25 ~ 2024-01-24"},
        TodayCase{"Day31AfterShortFebruary", 31, QDate(2023, 3, 15), "2023-03-01 ~ 2023-03-30"},
        TodayCase{"Day31OnIt", 31, QDate(2023, 3, 31), "2023-03-31 ~ 2023-04-30"},
        TodayCase{"Day30InLeapFebruary", 30, QDate(2024, 2, 29), "2024-01-30 ~ 2024-02-29"},
        TodayCase{"LastDayBeforeIt", 0, QDate(2023, 3, 15), "2023-02-28 ~ 2023-03-30"},
        TodayCase{"LastDayOnIt", 0, QDate(2023, 3, 31), "2023-03-31 ~ 2023-04-29"},
        TodayCase{"LastDayNewYearsEve", 0, QDate(2023, 12, 31), "2023-12-31 ~ 2024-01-30"},
        TodayCase{"OutOfRangeCountsAsOne", 45, QDate(2023, 3, 15), "2023-03-01 ~ 2023-03-31"}),
    [](const ::testing::TestParamInfo<TodayCase>& param) { return std::string(param.param.name); });

struct StepCase {
    const char* name;
    int basisDay;
    bool next;
    const char* start;
    const char* end;
    const char* result; // nullptr: refused
};

class AccountingPeriodStep : public ::testing::TestWithParam<StepCase> {};

// The two texts are both input and output. A refused step must leave them exactly as they were, so
// that what the user typed is not lost.
TEST_P(AccountingPeriodStep, StepsFromWhatTheEditsHold)
{
    const StepCase& c = GetParam();
    QString start = QString::fromUtf8(c.start);
    QString end = QString::fromUtf8(c.end);
    const bool ok = c.next ? NextAccountingPeriodText(start, end, c.basisDay) : PrevAccountingPeriodText(start, end, c.basisDay);
    if (!c.result) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(start.toStdString(), c.start);
        EXPECT_EQ(end.toStdString(), c.end);
        return;
    }
    ASSERT_TRUE(ok);
    EXPECT_EQ((start + QStringLiteral(" ~ ") + end).toStdString(), c.result);
}

// A step back ends the day before the given start, even if that is not where the basis day would
// end it: from 2024-03-15 with day 10 it gives 2024-02-10 to 2024-03-14, not to 03-09. A step
// forward starts the day after the given end. It is refused for an incomplete or impossible start
// even when the end is a real date, and for an impossible end when the start is fine.
INSTANTIATE_TEST_SUITE_P(Cases, AccountingPeriodStep,
    ::testing::Values(
        StepCase{"NextCalendarMonthIntoLeapFebruary", 1, true, "2024-01-01", "2024-01-31", "2024-02-01 ~ 2024-02-29"},
        StepCase{"NextDay30PastFebruary", 30, true, "2023-01-30", "2023-02-28", "2023-03-01 ~ 2023-03-29"},
        StepCase{"PrevDay30BackOverFebruary", 30, false, "2023-03-01", "2023-03-29", "2023-01-30 ~ 2023-02-28"},
        StepCase{"PrevDay10FromAnyStartDay", 10, false, "2024-03-15", "2024-04-14", "2024-02-10 ~ 2024-03-14"},
        StepCase{"NextDay25AcrossNewYear", 25, true, "2023-12-25", "2024-01-24", "2024-01-25 ~ 2024-02-24"},
        StepCase{"PrevDay25AcrossNewYear", 25, false, "2024-01-25", "2024-02-24", "2023-12-25 ~ 2024-01-24"},
        StepCase{"NextLastDayFromEndText", 0, true, "2023-02-28", "2023-03-30", "2023-03-31 ~ 2023-04-29"},
        StepCase{"PrevLastDay", 0, false, "2023-03-31", "2023-04-29", "2023-02-28 ~ 2023-03-30"},
        StepCase{"NextDay31IntoShortMonth", 31, true, "2023-01-31", "2023-02-28", "2023-03-01 ~ 2023-03-30"},
        StepCase{"PrevOneDashStart", 5, false, "2024-03", "2024-03-31", nullptr},
        StepCase{"NextOneDashStart", 5, true, "2024-03", "2024-04-04", nullptr},
        StepCase{"NextNoRealDay", 5, true, "2024-02-30", "2024-03-04", nullptr},
        StepCase{"NextDay31BadEnd", 31, true, "2024-03-01", "2024-13-01", nullptr},
        StepCase{"PrevEmpty", 0, false, "", "", nullptr}),
    [](const ::testing::TestParamInfo<StepCase>& param) { return std::string(param.param.name); });

// For every basis day, the accounting months tile the calendar without gap or overlap, every date
// lies in the month AccountingMonthOf gives, each year has twelve distinct keys, and the step
// functions walk from one month to its neighbours.
TEST(AccountingPeriodRule, MonthsTileTheCalendarForEveryBasisDay)
{
    // Day 0 is included, and the years cover February with 28 and with 29 days, where days 29 to
    // 31 shift the start.
    for (int basisDay = 0; basisDay <= 31; ++basisDay) {
        SCOPED_TRACE(basisDay);
        QSet<int> keys;
        for (int year = 2023; year <= 2025; ++year) {
            for (int month = 1; month <= 12; ++month) {
                const AccountingMonth period = GetAccountingMonth(year, month, basisDay);
                // For December this asks for month 13, which must roll over to January of the next
                // year.
                const AccountingMonth next = GetAccountingMonth(year, month + 1, basisDay);
                ASSERT_TRUE(period.start.isValid() && period.start <= period.end) << Range(period).toStdString();
                // Equality rules out a gap and an overlap at once.
                ASSERT_EQ(period.end.addDays(1), next.start) << Range(period).toStdString();
                keys.insert(period.Key());
                for (QDate d = period.start; d <= period.end; d = d.addDays(1))
                    ASSERT_EQ(AccountingMonthOf(d, basisDay).Key(), period.Key()) << Text(d).toStdString();

                // The same two texts go one month forward and then back, so the step back works on
                // the output of the step forward and must return to the start.
                QString start = Text(period.start), end = Text(period.end);
                ASSERT_TRUE(NextAccountingPeriodText(start, end, basisDay));
                EXPECT_EQ((start + QStringLiteral(" ~ ") + end).toStdString(), Range(next).toStdString());
                ASSERT_TRUE(PrevAccountingPeriodText(start, end, basisDay));
                EXPECT_EQ((start + QStringLiteral(" ~ ") + end).toStdString(), Range(period).toStdString());
            }
        }
        // 3 years of 12 months; fewer keys would mean that two months share one.
        EXPECT_EQ(keys.size(), 36);
    }
}

// Month numbers outside 1 to 12 count on across the year: 0 is December of the year before, -1
// November and -2 October. The key is year * 100 + month, so December 2023 is 202312.
TEST(AccountingPeriodRule, MonthsRollIntoNeighbouringYears)
{
    EXPECT_EQ(GetAccountingMonth(2024, 0, 1).Key(), 202312);
    EXPECT_EQ(GetAccountingMonth(2024, -2, 1).Key(), 202310);
    EXPECT_EQ(GetAccountingMonth(2023, 13, 1).Key(), 202401);
    // The month is named after the one its start belongs to, not the one it ends in.
    EXPECT_EQ(Range(GetAccountingMonth(2024, 1, 25)).toStdString(), "2024-01-25 ~ 2024-02-24");
}
}
