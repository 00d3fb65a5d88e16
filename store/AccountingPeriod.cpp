/*
 * Maps calendar months and dates to accounting months and steps the shown period back or forward.
 * Every boundary of an AccountingMonth comes from MonthStart: a month ends the day before the next
 * one's start, so neighbours neither overlap nor leave a gap. AccountingMonthOf picks the calendar
 * month a date belongs to and leaves the dates to GetAccountingMonth. The two step functions start
 * from the period texts instead and overwrite them only once the new dates are worked out.
 */
#include "store/AccountingPeriod.h"

#include "calendar/CKoreanDate.h"
#include "platform/COption.h"
#include "platform/Clock.h"
#include "store/DataHelpers.h"

namespace {
// (year, month) moved by a number of months.
void AddMonths(int& year, int& month, int months)
{
    // Counts months from year 0 and divides rounding down, so the month stays within 1 to 12
    // backwards too: 2024-01 moved by -1 gives index 24287, year 2023, month 12.
    const int index = year * 12 + (month - 1) + months;
    year = index >= 0 ? index / 12 : -((-index + 11) / 12);
    month = index - year * 12 + 1;
}

// The first day of the accounting month of calendar month (year, month).
QDate MonthStart(int year, int month, int basisDay)
{
    const int days = SolarMonthDays(year, month);
    if (basisDay == 0)
        return QDate(year, month, days);
    if (basisDay <= days)
        return QDate(year, month, basisDay);
    // The month is too short for the basis day: with 31, April starts on 1 May.
    AddMonths(year, month, 1);
    return QDate(year, month, 1);
}

// A period text as a real date; invalid when it does not split into three parts or names no day.
QDate ParseDate(const QString& text)
{
    int y = 0, m = 0, d = 0;
    if (!StringToDate(text, &y, &m, &d))
        return QDate();
    return QDate(y, m, d);
}

QString ToText(const QDate& date)
{
    return DateToString(date.year(), date.month(), date.day());
}

int NormalBasisDay(int basisDay)
{
    return basisDay >= 0 && basisDay <= 31 ? basisDay : 1;
}
}

int SolarMonthDays(int year, int month)
{
    return CKoreanDate::MonthDays(year, month, CKoreanDate::Solar, false);
}

int BasisDay()
{
    return NormalBasisDay(g_optBasisDay.Get());
}

AccountingMonth GetAccountingMonth(int year, int month, int basisDay)
{
    basisDay = NormalBasisDay(basisDay);
    // Moving by 0 months rolls a month outside 1 to 12 into its year before it is stored, which
    // keeps Key() unique.
    AddMonths(year, month, 0);
    AccountingMonth result;
    result.year = year;
    result.month = month;
    result.start = MonthStart(year, month, basisDay);
    AddMonths(year, month, 1);
    result.end = MonthStart(year, month, basisDay).addDays(-1);
    return result;
}

AccountingMonth AccountingMonthOf(const QDate& date, int basisDay)
{
    basisDay = NormalBasisDay(basisDay);
    int year = date.year();
    int month = date.month();
    // With basis day 31, 30 April counts as before and belongs to March (31 March to 30 April),
    // while 1 May also goes back one month, to April, which starts that very day.
    const bool before = basisDay == 0 ? date.day() != date.daysInMonth() : date.day() < basisDay;
    if (before)
        AddMonths(year, month, -1);
    return GetAccountingMonth(year, month, basisDay);
}

void GetAccountingPeriod(int& y1, int& m1, int& d1, int& y2, int& m2, int& d2)
{
    const AccountingMonth period = AccountingMonthOf(Clock::Today(), BasisDay());
    y1 = period.start.year();
    m1 = period.start.month();
    d1 = period.start.day();
    y2 = period.end.year();
    m2 = period.end.month();
    d2 = period.end.day();
}

void CurrentAccountingPeriodText(QString& startText, QString& endText)
{
    const AccountingMonth period = AccountingMonthOf(Clock::Today(), BasisDay());
    startText = ToText(period.start);
    endText = ToText(period.end);
}

bool PrevAccountingPeriodText(QString& startText, QString& endText, int basisDay)
{
    basisDay = NormalBasisDay(basisDay);
    const QDate oldStart = ParseDate(startText);
    if (!oldStart.isValid())
        return false;
    // The new end is the day before the shown start, so the two periods join even when the start
    // text is not on a basis day.
    const QDate end = oldStart.addDays(-1);
    int year = 0, month = 0;
    QDate start;
    if (basisDay >= 1 && basisDay <= 28) {
        year = oldStart.year();
        month = oldStart.month();
        AddMonths(year, month, -1);
        start = QDate(year, month, basisDay);
    } else {
        // Here the old start may have slipped to the 1st of a later month, so the month is counted
        // from the new end: with basis day 31, a start of 1 May gives end 30 April and start 31
        // March.
        year = end.year();
        month = end.month();
        AddMonths(year, month, -1);
        start = MonthStart(year, month, basisDay);
    }
    startText = ToText(start);
    endText = ToText(end);
    return true;
}

bool NextAccountingPeriodText(QString& startText, QString& endText, int basisDay)
{
    basisDay = NormalBasisDay(basisDay);
    QDate start, end;
    if (basisDay >= 1 && basisDay <= 28) {
        const QDate oldStart = ParseDate(startText);
        if (!oldStart.isValid())
            return false;
        int year = oldStart.year(), month = oldStart.month();
        AddMonths(year, month, 1);
        start = QDate(year, month, basisDay);
        AddMonths(year, month, 1);
        end = QDate(year, month, basisDay).addDays(-1);
    } else {
        const QDate oldEnd = ParseDate(endText);
        if (!oldEnd.isValid())
            return false;
        start = oldEnd.addDays(1);
        // The month in which the following accounting month begins.
        const QDate next = start.addDays(26);
        // 26 days reach the right month from any regular start: 31 January lands on 26 February,
        // and 1 March stays in March. A month lacking the basis day is used up to its last day.
        const int days = SolarMonthDays(next.year(), next.month());
        int last = days;
        if (basisDay == 0)
            last = days - 1;
        else if (basisDay <= days)
            last = basisDay - 1;
        end = QDate(next.year(), next.month(), last);
    }
    startText = ToText(start);
    endText = ToText(end);
    return true;
}
