/*
 * Checks the two gates a recurring schedule passes before it is stored. ComputeSchedule turns the
 * editor's text fields into the next date and the period numbers of a _tagAuto, or refuses with
 * one message. CheckScheduleTemplate unpacks the stored form of a transaction and demands the
 * accounts its type needs. Both are run from tables, with MessageBoxRecorder catching the
 * refusals.
 */
#include "book/AutoEntry.h"
#include "store/PackedText.h"
#include "store/tagTransfer.h"
#include "tests/support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

namespace {
// The editor's fields and what they give from Monday 2024-01-15: the next date, or the refusal.
struct ScheduleCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    bool monthly;
    const char* months;
    const char* day;
    const char* weeks;
    int weekday;
    int rule;
    const char* next;    // empty: refused
    const char* message; // the refusal
    int x, y, hori;      // the record of an accepted schedule
};

// googletest finds this by name and prints the case's name where it would otherwise dump the bytes
// of the struct.
void PrintTo(const ScheduleCase& c, std::ostream* os) { *os << c.name; }

class ScheduleFieldsTest : public ::testing::TestWithParam<ScheduleCase>
{
};
}

TEST_P(ScheduleFieldsTest, ComputeSchedule)
{
    const ScheduleCase& c = GetParam();
    ScheduleFields fields;
    fields.monthly = c.monthly;
    fields.monthCount = QString::fromUtf8(c.months);
    fields.day = QString::fromUtf8(c.day);
    fields.weekCount = QString::fromUtf8(c.weeks);
    fields.weekday = c.weekday;
    fields.rule = c.rule;

    MessageBoxRecorder boxes;
    QDate date(2024, 1, 15);
    _tagAuto record;
    const bool accepted = ComputeSchedule(fields, true, date, &record);
    if (*c.next == '\0') {
        EXPECT_FALSE(accepted);
        EXPECT_EQ(boxes.Texts(), QStringList{QString::fromUtf8(c.message)});
        // A fresh date and no record: a refusal must also work silently and with a null record
        // pointer.
        QDate quiet(2024, 1, 15);
        EXPECT_FALSE(ComputeSchedule(fields, false, quiet, nullptr));
        EXPECT_EQ(boxes.Texts().size(), 1) << "no message when none is asked for";
        return;
    }
    ASSERT_TRUE(accepted);
    EXPECT_TRUE(boxes.Texts().isEmpty());
    EXPECT_EQ(date.toString(Qt::ISODate).toStdString(), c.next);
    // A monthly schedule stores its month count and day, so 3 months on day 0 gives 3 and 0. A
    // weekly one stores 100 plus the weeks and the weekday, so 2 weeks on Friday gives 102 and 5.
    // With both counts ending at 99 the two ranges cannot meet.
    EXPECT_EQ(record.x, c.x);
    EXPECT_EQ(record.y, c.y);
    EXPECT_EQ(record.hori, c.hori);
    // Month and day carry no leading zero: 2024-02-29 becomes #2/29/2024#.
    EXPECT_EQ(record.next, QStringLiteral("#%1/%2/%3#").arg(date.month()).arg(date.day()).arg(date.year()));
}

// Day 31 is cut to the month's end, here 29 February, and day 0 means the last day. With 0 months
// the day counts days, so 15 January and 10 give the 25th. Rule 1 moves Saturday 24 February to
// Monday the 26th. Weeks count from the weekday in the current week: Friday 19 January plus two
// weeks is 2 February, and a rule given with weeks is stored as 0. With both fields empty the day
// is reported first.
INSTANTIATE_TEST_SUITE_P(
    AutoEntry, ScheduleFieldsTest,
    ::testing::Values(
        ScheduleCase{"Day31InAShortMonth", true, "1", "31", "", 0, 0, "2024-02-29", "", 1, 31, 0},
        ScheduleCase{"LastDayEveryThreeMonths", true, "3", "0", "", 0, 0, "2024-04-30", "", 3, 0, 0},
        ScheduleCase{"EveryTenDays", true, "0", "10", "", 0, 0, "2024-01-25", "", 0, 10, 0},
        ScheduleCase{"SaturdayToNextBusinessDay", true, "1", "24", "", 0, 1, "2024-02-26", "", 1, 24, 1},
        ScheduleCase{"TwoWeeksOnFridayWithoutRule", false, "", "", "2", 5, 2, "2024-02-02", "", 102, 5, 0},
        ScheduleCase{"NinetyNineWeeks", false, "", "", "99", 1, 0, "2025-12-08", "", 199, 1, 0},
        ScheduleCase{"DayEmpty", true, "", "", "", 0, 0, "", "날짜가 비었습니다.", 0, 0, 0},
        ScheduleCase{"MonthCountEmpty", true, "", "5", "", 0, 0, "", "개월수가 비었습니다.", 0, 0, 0},
        ScheduleCase{"HundredMonths", true, "100", "5", "", 0, 0, "", "개월 수 입력 오류 (1~99)", 0, 0, 0},
        ScheduleCase{"Day32", true, "1", "32", "", 0, 0, "", "날짜 입력 오류(0~31)", 0, 0, 0},
        ScheduleCase{"NoMonthsNoDay", true, "0", "0", "", 0, 0, "", "개월이 비었으면 날짜는 0이 되면 안 됩니다.", 0, 0, 0},
        ScheduleCase{"WeeksEmpty", false, "1", "1", "", 0, 0, "", "매 주가 비었습니다.", 0, 0, 0},
        ScheduleCase{"ZeroWeeks", false, "1", "1", "0", 0, 0, "", "매 주 입력은 1 이상입니다.", 0, 0, 0},
        ScheduleCase{"HundredWeeks", false, "1", "1", "100", 0, 0, "", "매 주 입력은 1부터 99까지입니다.", 0, 0, 0}),
    [](const ::testing::TestParamInfo<ScheduleCase>& param) { return std::string(param.param.name); });

// A template is checked against the type it is saved as, with the entry form's messages.
TEST(AutoEntry, TemplateMustNameTheAccountsOfItsType)
{
    struct Case {
        const char* name;
        int type;
        // Account keys, where -1 stands for no account.
        int from, to;
        const char* message; // empty: accepted
    };
    // An expense needs the account it is paid from and an income the one it goes to; naming only
    // the other side does not help. A transfer needs both, and they must differ.
    const Case cases[] = {
        {"expense paid", TransType::Expense, 3, -1, ""},
        {"expense without payer", TransType::Expense, -1, 4, "계정을 지정하지 않았습니다."},
        {"income received", TransType::Income, -1, 4, ""},
        {"income without receiver", TransType::Income, 3, -1, "계정을 지정하지 않았습니다."},
        {"transfer", TransType::Transfer, 3, 4, ""},
        {"transfer one-sided", TransType::Transfer, 3, -1, "계정을 지정하지 않았습니다."},
        {"transfer to itself", TransType::Transfer, 3, 3, "같은 계정끼리 이체는 불가능합니다.."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxRecorder boxes;
        _tagTransfer parts;
        // The same valid amount for each case, so only the accounts can cause a refusal.
        parts.money = 1000;
        parts.from = c.from;
        parts.to = c.to;
        const QString message = QString::fromUtf8(c.message);
        EXPECT_EQ(CheckScheduleTemplate(c.type, PackTransText(QStringLiteral("t"), parts)), message.isEmpty());
        EXPECT_EQ(boxes.Texts(), message.isEmpty() ? QStringList() : QStringList{message});
    }
}
