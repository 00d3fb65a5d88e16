/*
 * Checks the two functions that step a schedule's date, using fixed days in 2024 to 2026.
 * AdvanceScheduleDate works out a first due date from a given day and can fill a _tagAuto record
 * with the schedule; AdvanceDueDate takes a schedule as the stored pair (x, y) and steps on from a
 * due date. Tables of literal dates pin down the results, and a closing loop over rules and
 * schedules checks just that each step moves forward.
 */
#include "book/DayInfo.h"
#include "book/ScheduleDates.h"

#include <gtest/gtest.h>

namespace {
// Table dates must be written yyyy-MM-dd; a text in another form parses to an invalid QDate.
QDate D(const char* text)
{
    return QDate::fromString(QString::fromLatin1(text), Qt::ISODate);
}
}

// The first due date as the editor computes it from a given day.
TEST(ScheduleDates, AdvanceScheduleDate)
{
    // With monthly set, d is a day of the month, 0 meaning its end, or a number of days when n is
    // 0. Otherwise d is a weekday from 0 to 6, with 5 for Friday. Rule 1 moves to the next
    // business day, rule 2 to the previous one.
    struct Case { const char* name; const char* from; bool monthly; int n, d, rule; const char* due; };
    // Months count from the month of the given day: day 25 from 10 January gives 25 February, not
    // 25 January. The weekly row takes that week's Friday, 8 March, and adds 14 days to reach 22
    // March.
    const Case cases[] = {
        {"every month, last day", "2024-01-15", true, 1, 0, 0, "2024-02-29"},
        {"every month on the 31st, short month", "2024-01-15", true, 1, 31, 0, "2024-02-29"},
        {"every month on the 31st, from there", "2024-02-29", true, 1, 31, 0, "2024-03-31"},
        {"day 25 counted from the 10th", "2024-01-10", true, 1, 25, 0, "2024-02-25"},
        {"every 2 weeks on Friday from a Wednesday", "2024-03-06", false, 2, 5, 0, "2024-03-22"},
        {"Saturday and 3.1, next business day", "2025-02-10", true, 1, 1, 1, "2025-03-03"},
        {"Saturday, previous business day", "2025-02-10", true, 1, 1, 2, "2025-02-28"},
        {"Saturday before Chuseok, next business day", "2025-09-10", true, 1, 4, 1, "2025-10-08"},
        {"Saturday after the foundation day, previous", "2025-09-10", true, 1, 4, 2, "2025-10-02"},
        {"Seollal eve, next business day", "2024-12-20", true, 1, 28, 1, "2025-01-31"},
        {"Seollal eve, previous business day", "2024-12-20", true, 1, 28, 2, "2025-01-27"},
        {"month end on a Sunday", "2025-07-05", true, 1, 0, 1, "2025-09-01"},
        {"every 10 days into Seollal", "2025-01-20", true, 0, 10, 1, "2025-01-31"},
        {"no period stays", "2025-01-20", true, 0, 0, 1, "2025-01-20"},
        {"weekday out of range stays", "2025-01-01", false, 1, 7, 0, "2025-01-01"},
    };
    for (const Case& c : cases) {
        QDate date = D(c.from);
        AdvanceScheduleDate(date, c.monthly, c.n, c.d, c.rule);
        EXPECT_EQ(date, D(c.due)) << c.name << ": " << date.toString(Qt::ISODate).toStdString();
    }
}

TEST(ScheduleDates, RecordReceivesTheSchedule)
{
    _tagAuto record;
    // Starts at 7 so that the -1 expected below can only come from the call.
    record.key = 7;
    QDate date = D("2025-02-10");
    AdvanceScheduleDate(date, true, 1, 1, 1, &record);
    EXPECT_EQ(record.next, QStringLiteral("#3/3/2025#"));
    EXPECT_EQ(record.key, -1);
    EXPECT_EQ(record.hori, 1);
    EXPECT_EQ(record.x, 1);
    EXPECT_EQ(record.y, 1);

    // Filling the same record again shows that old values are replaced: hori goes from 1 back to
    // 0. Weeks are stored as 100 + n, here 102, with the weekday in y.
    date = D("2024-03-06");
    AdvanceScheduleDate(date, false, 2, 5, 0, &record);
    EXPECT_EQ(record.next, QStringLiteral("#3/22/2024#"));
    EXPECT_EQ(record.x, 102);
    EXPECT_EQ(record.y, 5);
    EXPECT_EQ(record.hori, 0);
}

// The user's anniversaries are no holidays for schedules, flagged or not.
TEST(ScheduleDates, AnniversaryDoesNotMoveADueDate)
{
    LoadBuiltinDayInfo();
    // 11 June 2025 is a Wednesday, so nothing but this entry could make rule 1 move the date.
    AddUserDayInfo({6, 11, 2, 1, QStringLiteral("기념일")});
    QDate date = D("2025-05-20");
    AdvanceScheduleDate(date, true, 1, 11, 1);
    EXPECT_EQ(date, D("2025-06-11"));
    LoadBuiltinDayInfo();
}

// A stored schedule stepped on from its due date, again and again: (x, y) as stored.
TEST(ScheduleDates, AdvanceDueDateSteps)
{
    struct Case { const char* name; const char* due; int x, y, rule; std::vector<const char*> next; };
    // A moved due date still stands for its own month: 31 December is 1 January moved back, so the
    // next one is 1 February, a Saturday, moved back to 31 January. Daily steps pass over 25 and
    // 26 January, which would fall back to the 24th.
    const Case cases[] = {
        {"day 1, previous business day, from 1 January moved back", "2024-12-31", 1, 1, 2,
         {"2025-01-31", "2025-02-28", "2025-04-01", "2025-05-01", "2025-05-30", "2025-07-01", "2025-08-01",
          "2025-09-01", "2025-10-01", "2025-10-31", "2025-12-01", "2025-12-31"}},
        {"day 31, next business day, through 2025", "2025-01-31", 1, 31, 1,
         {"2025-02-28", "2025-03-31", "2025-04-30", "2025-06-02", "2025-06-30", "2025-07-31", "2025-09-01",
          "2025-09-30", "2025-10-31", "2025-12-01", "2025-12-31"}},
        {"day 31, next business day, from 31 January moved on", "2026-02-02", 1, 31, 1,
         {"2026-03-02", "2026-03-31"}},
        {"day 28 every 3 months, Seollal eve", "2024-10-28", 3, 28, 1, {"2025-01-31", "2025-04-28"}},
        {"no rule keeps the 31st", "2024-01-31", 1, 31, 0, {"2024-02-29", "2024-03-31", "2024-04-30"}},
        {"a picked day off the schedule", "2024-03-10", 1, 25, 1, {"2024-04-25", "2024-05-27"}},
        {"every day, previous business day, over Seollal", "2025-01-24", 0, 1, 2,
         {"2025-01-27", "2025-01-31", "2025-02-03"}},
        {"every 14 days into Chuseok", "2025-09-22", 0, 14, 1, {"2025-10-08", "2025-10-22"}},
        {"every 2 weeks on Friday, holidays ignored", "2025-09-19", 102, 5, 1, {"2025-10-03", "2025-10-17"}},
        {"no period moves a day on", "2025-01-20", 0, 0, 1, {"2025-01-21"}},
        {"weekday out of range moves a day on", "2025-01-20", 101, 9, 0, {"2025-01-21"}},
    };
    for (const Case& c : cases) {
        QDate due = D(c.due);
        for (const char* expected : c.next) {
            const QDate before = due;
            AdvanceDueDate(due, c.x, c.y, c.rule);
            EXPECT_EQ(due, D(expected)) << c.name << ": from " << before.toString(Qt::ISODate).toStdString();
            // Goes on from the expected date, so one wrong step does not make the later ones fail
            // as well.
            due = D(expected);
        }
    }
}

// However a holiday rule moves it, the next due date is later than the current one.
TEST(ScheduleDates, AdvanceDueDateAlwaysMovesOn)
{
    for (int rule = 0; rule <= 2; ++rule) {
        for (const auto& [x, y] : {std::pair{0, 1}, {0, 2}, {1, 1}, {1, 0}, {1, 31}, {2, 15}, {101, 0}, {101, 6}}) {
            QDate due = D("2024-12-20");
            for (int step = 0; step < 40; ++step) {
                const QDate before = due;
                AdvanceDueDate(due, x, y, rule);
                // ASSERT leaves the test at the first date that stands still, instead of reporting
                // it again for the remaining steps.
                ASSERT_GT(due, before) << "x " << x << " y " << y << " rule " << rule;
            }
        }
    }
}
