/*
 * Checks how a pair of date edits is filled with an accounting period and stepped through, and how
 * the calendar dialog writes a picked date into an edit. The clock is fixed and the basis day set
 * first, so the periods do not depend on the day the test runs.
 */
#include "controls/CDlgCal.h"
#include "controls/PeriodEdits.h"
#include "platform/COption.h"
#include "platform/Clock.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
struct Edits {
    QLineEdit start;
    QLineEdit end;
    QString Text() const { return start.text() + QStringLiteral(" ~ ") + end.text(); }
};
}

TEST(PeriodEdits, FillAndStepByTheBasisDay)
{
    // 10 March comes before the basis day 25, so the current period began on 25 February and ends
    // on 24 March, the day before the next one starts.
    Clock::SetFixed(QDateTime(QDate(2024, 3, 10), QTime(12, 0)));
    g_optBasisDay.SetInt(25);
    Edits e;
    SetAccountingPeriod(&e.start, &e.end);
    EXPECT_EQ(e.Text(), QStringLiteral("2024-02-25 ~ 2024-03-24"));
    EXPECT_TRUE(NextAccountingPeriod(&e.start, &e.end));
    EXPECT_EQ(e.Text(), QStringLiteral("2024-03-25 ~ 2024-04-24"));
    EXPECT_TRUE(PrevAccountingPeriod(&e.start, &e.end));
    // Two steps back from 2024-03-25 pass the first period and reach 2024-01-25.
    EXPECT_TRUE(PrevAccountingPeriod(&e.start, &e.end));
    EXPECT_EQ(e.Text(), QStringLiteral("2024-01-25 ~ 2024-02-24"));

    // A start that names no date leaves both edits alone.
    e.start.setText(QStringLiteral("2024-03"));
    EXPECT_FALSE(PrevAccountingPeriod(&e.start, &e.end));
    EXPECT_FALSE(NextAccountingPeriod(&e.start, &e.end));
    EXPECT_EQ(e.Text(), QStringLiteral("2024-03 ~ 2024-02-24"));
}

TEST(PeriodEdits, PickDateWritesOnlyOnOk)
{
    QLineEdit edit;
    edit.setText(QStringLiteral("2024-3-5"));
    CDlgCal picker;
    // PickDateIntoEdit returns only when the dialog is done, so the click is queued beforehand and
    // fires once the dialog's event loop runs.
    QTimer::singleShot(0, &picker, [&picker] {
        auto* calendar = picker.findChild<QCalendarWidget*>(QStringLiteral("calendar"));
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->selectedDate(), QDate(2024, 3, 5));
        emit calendar->clicked(QDate(2024, 3, 9));
    });
    EXPECT_TRUE(PickDateIntoEdit(&edit, picker));
    // The edit is read without leading zeros but written with them.
    EXPECT_EQ(edit.text(), QStringLiteral("2024-03-09"));

    CDlgCal cancelled;
    QTimer::singleShot(0, &cancelled, &QDialog::reject);
    EXPECT_FALSE(PickDateIntoEdit(&edit, cancelled));
    EXPECT_EQ(edit.text(), QStringLiteral("2024-03-09"));

    edit.setText(QStringLiteral("2024-13-40"));
    CDlgCal never;
    // No timer is queued to close this dialog, so the call returns only because a text that names
    // no date is refused before the calendar opens.
    EXPECT_FALSE(PickDateIntoEdit(&edit, never));
}
