/*
 * Checks how a schedule's date is stepped, from a freely chosen day through AdvanceScheduleDate
 * and from a stored due date through AdvanceDueDate. Table rows give a start, a period and a
 * holiday rule, and the parameterised tests compare the ISO text of the moved date. Both functions
 * change the date they are handed, so the result is read from the same variable. They differ where
 * the period is unusable: the first leaves the date alone, the second goes on one day.
 */
#include "calendar/DayInfo.h"
#include "calendar/ScheduleDates.h"

#include <gtest/gtest.h>

namespace {
QDate D(const char* text)
{
    return QDate::fromString(QString::fromLatin1(text), Qt::ISODate);
}

// The first due date as the editor computes it from a given day.
struct FirstDueCase
{
    // The name also becomes the suffix of the test's name, so it must be unique in its table and
    // hold nothing but letters, digits and underscores.
    const char* name;
    const char* from;
    bool monthly;
    // Monthly: n months on, on day d, where 0 or a day past the month's end gives the last day;
    // with n 0, d days on. Otherwise n weeks on, on weekday d, 0 to 6 with Friday as 5. Rule 1
    // moves a day off to the next business day, 2 to the previous one, 0 leaves it.
    int n, d, rule;
    const char* due;
};

void PrintTo(const FirstDueCase& c, std::ostream* os) { *os << c.name; }

class FirstDue : public ::testing::TestWithParam<FirstDueCase>
{
};
}

TEST_P(FirstDue, AdvanceScheduleDate)
{
    const FirstDueCase& c = GetParam();
    QDate date = D(c.from);
    AdvanceScheduleDate(date, c.monthly, c.n, c.d, c.rule);
    EXPECT_EQ(date.toString(Qt::ISODate).toStdString(), c.due);
}

// From 20 December 2024, day 28 falls on 28 January 2025, the eve of Seollal: rule 1 passes the
// 29th and 30th to the 31st, rule 2 goes back to the 27th. A move may leave the month: Sunday 31
// August becomes 1 September.
INSTANTIATE_TEST_SUITE_P(
    ScheduleDates, FirstDue,
    ::testing::Values(
        FirstDueCase{"EveryMonthLastDay", "2024-01-15", true, 1, 0, 0, "2024-02-29"},
        FirstDueCase{"Day31InAShortMonth", "2024-01-15", true, 1, 31, 0, "2024-02-29"},
        FirstDueCase{"Day31FromThere", "2024-02-29", true, 1, 31, 0, "2024-03-31"},
        FirstDueCase{"Day25CountedFromThe10th", "2024-01-10", true, 1, 25, 0, "2024-02-25"},
        FirstDueCase{"TwoWeeksOnFridayFromAWednesday", "2024-03-06", false, 2, 5, 0, "2024-03-22"},
        FirstDueCase{"SaturdayAnd31NextBusinessDay", "2025-02-10", true, 1, 1, 1, "2025-03-03"},
        FirstDueCase{"SaturdayPreviousBusinessDay", "2025-02-10", true, 1, 1, 2, "2025-02-28"},
        FirstDueCase{"SaturdayBeforeChuseokNext", "2025-09-10", true, 1, 4, 1, "2025-10-08"},
        FirstDueCase{"SaturdayAfterFoundationDayPrevious", "2025-09-10", true, 1, 4, 2, "2025-10-02"},
        FirstDueCase{"SeollalEveNext", "2024-12-20", true, 1, 28, 1, "2025-01-31"},
        FirstDueCase{"SeollalEvePrevious", "2024-12-20", true, 1, 28, 2, "2025-01-27"},
        FirstDueCase{"MonthEndOnASunday", "2025-07-05", true, 1, 0, 1, "2025-09-01"},
        FirstDueCase{"Every10DaysIntoSeollal", "2025-01-20", true, 0, 10, 1, "2025-01-31"},
        FirstDueCase{"NoPeriodStays", "2025-01-20", true, 0, 0, 1, "2025-01-20"},
        FirstDueCase{"WeekdayOutOfRangeStays", "2025-01-01", false, 1, 7, 0, "2025-01-01"}),
    [](const ::testing::TestParamInfo<FirstDueCase>& param) { return std::string(param.param.name); });

TEST(ScheduleDates, RecordReceivesTheSchedule)
{
    _tagAuto record;
    // Starts away from -1, so that the reset of the key by the call is seen.
    record.key = 7;
    QDate date = D("2025-02-10");
    AdvanceScheduleDate(date, true, 1, 1, 1, &record);
    EXPECT_EQ(record.next, QStringLiteral("#3/3/2025#"));
    EXPECT_EQ(record.key, -1);
    EXPECT_EQ(record.hori, 1);
    EXPECT_EQ(record.x, 1);
    EXPECT_EQ(record.y, 1);

    date = D("2024-03-06");
    AdvanceScheduleDate(date, false, 2, 5, 0, &record);
    EXPECT_EQ(record.next, QStringLiteral("#3/22/2024#"));
    // The stored x packs unit and count: 1 is one month, 102 is two weeks.
    EXPECT_EQ(record.x, 102);
    EXPECT_EQ(record.y, 5);
    EXPECT_EQ(record.hori, 0);
}

// The user's anniversaries are no holidays for schedules, flagged or not.
TEST(ScheduleDates, InvalidDateReturnsAtOnce)
{
    for (const bool monthly : {false, true}) {
        QDate date;
        AdvanceScheduleDate(date, monthly, 1, 3, 1);
        EXPECT_FALSE(date.isValid());
    }
}

TEST(ScheduleDates, AnniversaryDoesNotMoveADueDate)
{
    LoadBuiltinDayInfo();
    // 11 June 2025 is a Wednesday, so a result of the 12th would mean that the added day had
    // counted as a holiday.
    AddUserDayInfo({6, 11, 2, 1, QStringLiteral("기념일")});
    QDate date = D("2025-05-20");
    AdvanceScheduleDate(date, true, 1, 11, 1);
    EXPECT_EQ(date, D("2025-06-11"));
    LoadBuiltinDayInfo();
}

namespace {
// A stored schedule stepped on from its due date, again and again: (x, y) as stored.
struct StepCase
{
    const char* name;
    const char* due;
    // x 0 steps by y days, a small x by that many months to day y, and 100 + n by n weeks to
    // weekday y.
    int x, y, rule;
    std::vector<const char*> next;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class StoredSchedule : public ::testing::TestWithParam<StepCase>
{
};
}

TEST_P(StoredSchedule, AdvanceDueDate)
{
    const StepCase& c = GetParam();
    QDate due = D(c.due);
    for (const char* expected : c.next) {
        const std::string from = due.toString(Qt::ISODate).toStdString();
        AdvanceDueDate(due, c.x, c.y, c.rule);
        EXPECT_EQ(due.toString(Qt::ISODate).toStdString(), expected) << "from " << from;
        // Goes on from the expected date, so that one wrong step does not make the later ones fail
        // too.
        due = D(expected);
    }
}

// With day 1 and rule 2, 1 February 2025 is a Saturday and comes due on 31 January; the next step
// must still aim at 1 March, also a Saturday, and give 28 February. Weekly schedules keep a
// holiday: Friday 3 October 2025 stays.
INSTANTIATE_TEST_SUITE_P(
    ScheduleDates, StoredSchedule,
    ::testing::Values(
        // 1 January moved back to 31 December used to come due there again forever.
        StepCase{"Day1PreviousBusinessDayThrough2025", "2024-12-31", 1, 1, 2,
                 {"2025-01-31", "2025-02-28", "2025-04-01", "2025-05-01", "2025-05-30", "2025-07-01",
                  "2025-08-01", "2025-09-01", "2025-10-01", "2025-10-31", "2025-12-01", "2025-12-31"}},
        StepCase{"Day31NextBusinessDayThrough2025", "2025-01-31", 1, 31, 1,
                 {"2025-02-28", "2025-03-31", "2025-04-30", "2025-06-02", "2025-06-30", "2025-07-31",
                  "2025-09-01", "2025-09-30", "2025-10-31", "2025-12-01", "2025-12-31"}},
        // 31 January moved on to 2 February used to skip February.
        StepCase{"Day31MovedIntoFebruaryKeepsFebruary", "2026-02-02", 1, 31, 1, {"2026-03-02", "2026-03-31"}},
        StepCase{"Day28EveryThreeMonthsOverSeollalEve", "2024-10-28", 3, 28, 1, {"2025-01-31", "2025-04-28"}},
        StepCase{"NoRuleKeepsThe31st", "2024-01-31", 1, 31, 0, {"2024-02-29", "2024-03-31", "2024-04-30"}},
        StepCase{"PickedDayOffTheSchedule", "2024-03-10", 1, 25, 1, {"2024-04-25", "2024-05-27"}},
        StepCase{"EveryDayPreviousBusinessDayOverSeollal", "2025-01-24", 0, 1, 2,
                 {"2025-01-27", "2025-01-31", "2025-02-03"}},
        StepCase{"Every14DaysIntoChuseok", "2025-09-22", 0, 14, 1, {"2025-10-08", "2025-10-22"}},
        StepCase{"TwoWeeksOnFridayIgnoresHolidays", "2025-09-19", 102, 5, 1, {"2025-10-03", "2025-10-17"}},
        StepCase{"NoPeriodMovesADayOn", "2025-01-20", 0, 0, 1, {"2025-01-21"}},
        StepCase{"WeekdayOutOfRangeMovesADayOn", "2025-01-20", 101, 9, 0, {"2025-01-21"}}),
    [](const ::testing::TestParamInfo<StepCase>& param) { return std::string(param.param.name); });

// However a holiday rule moves it, the next due date is later than the current one.
TEST(ScheduleDates, AdvanceDueDateAlwaysMovesOn)
{
    for (int rule = 0; rule <= 2; ++rule) {
        for (const auto& [x, y] : {std::pair{0, 1}, {0, 2}, {1, 1}, {1, 0}, {1, 31}, {2, 15}, {101, 0}, {101, 6}}) {
            QDate due = D("2024-12-20");
            for (int step = 0; step < 40; ++step) {
                const QDate before = due;
                AdvanceDueDate(due, x, y, rule);
                // Strictly later: a date that stayed the same would come due again without end.
                ASSERT_GT(due, before) << "x " << x << " y " << y << " rule " << rule;
            }
        }
    }
}
