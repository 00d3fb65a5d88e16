/*
 * Keeps one day as a solar and a lunar date side by side and converts between them through a
 * running day number, where 0001-01-01 is 1. Solar dates are computed by the Gregorian leap rule;
 * lunar ones come from a table of month codes and cumulative year lengths, so they exist only for
 * the table's years and are 0 outside them. SetDate is the common way in: it checks the input,
 * converts and sets the weekday. The Add methods work out a new date and store it through SetDate,
 * so a refused step leaves the object as it was.
 */
#include "calendar/CKoreanDate.h"

#include "calendar/LunarTable.h"
#include "platform/Clock.h"

#include <QDate>

#include <algorithm>
#include <initializer_list>
#include <limits>

namespace {
using LunarTable::kCumulativeDays;
using LunarTable::kFirstYear;
using LunarTable::kLastYear;
using LunarTable::kMonthCodes;
using LunarTable::kYears;

// The day before lunar 1841-01-01 (solar 1841-01-23).
constexpr int kLunarEpoch = 672068;

// Common year; SolarMonthDays adds the 29th of February.
constexpr int kSolarMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Days of a month code with its leap month (29, 30, 58, 59, 59, 60).
constexpr int CodeTotalDays(int code)
{
    constexpr int total[7] = {0, 29, 30, 58, 59, 59, 60};
    return code >= 1 && code <= 6 ? total[code] : 0;
}
// Codes 1 and 2 are plain months of 29 and 30 days. Codes 3 to 6 also hold a leap month: 29+29,
// 29+30, 30+29 and 30+30, regular part first.
constexpr int CodeRegularDays(int code)
{
    return code == 2 || code == 5 || code == 6 ? 30 : 29;
}
constexpr int CodeLeapDays(int code)
{
    return code == 4 || code == 6 ? 30 : code == 3 || code == 5 ? 29 : 0;
}

// The table is only as good as its consistency: check it while compiling.
constexpr bool RowIs(int year, std::initializer_list<int> codes)
{
    int month = 0;
    for (int code : codes)
        if (kMonthCodes[year - kFirstYear][month++] != code)
            return false;
    return month == 12;
}
static_assert(RowIs(1841, {1, 2, 4, 1, 1, 2, 1, 2, 1, 2, 2, 1}));
static_assert(RowIs(2000, {2, 2, 1, 1, 2, 1, 1, 2, 1, 2, 2, 1}));
static_assert(RowIs(2001, {2, 2, 2, 3, 2, 1, 1, 2, 1, 2, 1, 2}));
static_assert(RowIs(2012, {2, 1, 6, 2, 1, 2, 1, 1, 2, 1, 2, 1}));
static_assert(RowIs(2023, {1, 5, 2, 1, 2, 1, 2, 2, 1, 2, 1, 2}));
static_assert(RowIs(2043, {1, 2, 1, 1, 2, 1, 1, 2, 2, 1, 2, 2}));
static_assert(kCumulativeDays[0] == 0 && kCumulativeDays[1] == 383 && kCumulativeDays[2] == 737);
static_assert(kCumulativeDays[2000 - kFirstYear] == 58086);
static_assert(kCumulativeDays[kYears] == 74151);

// Element i holds the days before the table's year i, so neighbours must differ by the length of
// that year. The codes of 1841 add up to 383, which is element 1. Both conversions rely on this.
constexpr bool CumulativeMatchesRows()
{
    for (int i = 0; i < kYears; ++i) {
        int days = 0;
        for (int m = 0; m < 12; ++m)
            days += CodeTotalDays(kMonthCodes[i][m]);
        if (kCumulativeDays[i + 1] - kCumulativeDays[i] != days)
            return false;
    }
    return true;
}
static_assert(CumulativeMatchesRows());

// Returns -1 for a code outside 1 to 6 or a year with two leap months, so the assertion below
// fails for these as well as for a wrong count.
constexpr int LeapYearCount()
{
    int years = 0;
    for (int i = 0; i < kYears; ++i) {
        int leaps = 0;
        for (int m = 0; m < 12; ++m) {
            if (kMonthCodes[i][m] < 1 || kMonthCodes[i][m] > 6)
                return -1;
            leaps += kMonthCodes[i][m] >= 3 ? 1 : 0;
        }
        if (leaps > 1)
            return -1;
        years += leaps;
    }
    return years;
}
static_assert(LeapYearCount() == 75);

bool IsSolarLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes the array directly.
int SolarMonthDays(int year, int month)
{
    return month == 2 && IsSolarLeapYear(year) ? 29 : kSolarMonthDays[month - 1];
}

// Reads the table unchecked: the year must lie between kFirstYear and kLastYear and the month
// between 1 and 12.
int LunarCode(int year, int month)
{
    return kMonthCodes[year - kFirstYear][month - 1];
}

// For 2000 this is 1999 * 365 + 499 - 19 + 4 = 730119, so 2000-01-01 is day 730120.
qint64 DaysBeforeYear(qint64 year)
{
    const qint64 y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

// The solar date of a day number; false before 0001-01-01 or past the range of int years.
bool SplitDayNumber(qint64 number, int& year, int& month, int& day)
{
    // The upper limit is the last day of year 999999.
    if (number < 1 || number > DaysBeforeYear(1000000))
        return false;
    // 400 Gregorian years have 146097 days, which gives a close estimate; the two loops correct it
    // near a turn of the year. Day 730120 gives 1999 + 1 = 2000 at once and leaves rest 1, January
    // 1.
    qint64 y = number * 400 / 146097 + 1;
    while (DaysBeforeYear(y) >= number)
        --y;
    while (DaysBeforeYear(y + 1) < number)
        ++y;
    int rest = static_cast<int>(number - DaysBeforeYear(y));
    int m = 1;
    while (rest > SolarMonthDays(static_cast<int>(y), m)) {
        rest -= SolarMonthDays(static_cast<int>(y), m);
        ++m;
    }
    year = static_cast<int>(y);
    month = m;
    day = rest;
    return true;
}

const char* const kWeekdayNames[7] = {"일", "월", "화", "수", "목", "금", "토"};
}

CKoreanDate::CKoreanDate()
{
    SetToday();
}

// A date that SetDate refuses becomes today, so a caller who must know about bad input has to
// check it first.
CKoreanDate::CKoreanDate(int year, int month, int day, int calendar, bool leap)
{
    if (!SetDate(year, month, day, calendar, leap))
        SetToday();
}

bool CKoreanDate::IsValidDate(int year, int month, int day, int calendar, bool leap)
{
    if (year <= 0 || month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    // MonthDays gives 0 for a month that does not exist, such as a lunar year outside the table or
    // a leap month the year does not have.
    const int days = MonthDays(year, month, calendar, leap);
    return days != 0 && days >= day;
}

// The leap argument counts for lunar months only, where it selects the leap part of the month;
// without one the result is 0.
int CKoreanDate::MonthDays(int year, int month, int calendar, bool leap)
{
    if (month < 1 || month > 12)
        return 0;
    if (calendar == Solar)
        return SolarMonthDays(year, month);
    if (year < kFirstYear || year > kLastYear)
        return 0;
    const int code = LunarCode(year, month);
    return leap ? CodeLeapDays(code) : CodeRegularDays(code);
}

// Returns -1 for an invalid date or one whose number does not fit into an int.
int CKoreanDate::DayNumber(int year, int month, int day)
{
    if (!IsValidDate(year, month, day, Solar, false))
        return -1;
    qint64 number = DaysBeforeYear(year) + day;
    for (int m = 1; m < month; ++m)
        number += SolarMonthDays(year, m);
    return number > std::numeric_limits<int>::max() ? -1 : static_cast<int>(number);
}

// Gives 1 for Sunday to 7 for Saturday: 730120 % 7 is 6, so 2000-01-01 is a 7, Saturday. An
// invalid date has number -1 and gives 0.
int CKoreanDate::DayOfWeek(int year, int month, int day)
{
    return DayNumber(year, month, day) % 7 + 1;
}

bool CKoreanDate::HasLeapMonth(int lunarYear, int month)
{
    // The validity check comes first because it keeps LunarCode from reading outside the table.
    return IsValidDate(lunarYear, month, 1, Lunar, false) && LunarCode(lunarYear, month) >= 3;
}

bool CKoreanDate::SetDate(int year, int month, int day, int calendar, bool leap)
{
    if (year < 2 || !IsValidDate(year, month, day, calendar, leap))
        return false;
    // All changes go into a copy, so a failed conversion leaves this object untouched.
    CKoreanDate next(*this);
    if (calendar == Solar) {
        next.m_nYear = year;
        next.m_nMonth = month;
        next.m_nDay = day;
        // The result is ignored on purpose: a solar date outside the lunar table is still valid
        // and just has zero lunar fields.
        next.SolarToLunar();
    } else {
        next.m_nLunarYear = year;
        next.m_nLunarMonth = month;
        next.m_nLunarDay = day;
        next.m_bLeapMonth = leap;
        if (!next.LunarToSolar())
            return false;
    }
    next.m_nDayOfWeek = DayOfWeek(next.m_nYear, next.m_nMonth, next.m_nDay);
    *this = next;
    return true;
}

void CKoreanDate::SetToday()
{
    const QDate today = Clock::Today();
    m_nYear = today.year();
    m_nMonth = today.month();
    m_nDay = today.day();
    m_nDayOfWeek = DayOfWeek(m_nYear, m_nMonth, m_nDay);
    SolarToLunar();
}

bool CKoreanDate::SolarToLunar()
{
    // Cleared first, so every early return leaves the date without a lunar day.
    m_nLunarYear = m_nLunarMonth = m_nLunarDay = 0;
    m_bLeapMonth = false;
    if (m_nYear < kFirstYear || m_nYear > kLastYear)
        return false;
    // Days counted from the table's start, with lunar 1841-01-01 as 1. The first 22 days of solar
    // 1841 come out below 1 and have no lunar date.
    int n = GetDayNumber() - kLunarEpoch;
    if (n < 1)
        return false;

    int year = kFirstYear;
    // Looks from the end for the last year that starts before day n. The comparison is strict
    // because n counts from 1: 383 is still the last day of 1841, while 384 becomes day 1 of 1842.
    // When nothing matches, the first year stands and n is unchanged.
    for (int i = kYears; i >= 1; --i) {
        if (n > kCumulativeDays[i]) {
            year = kFirstYear + i;
            n -= kCumulativeDays[i];
            break;
        }
    }
    // Past the last table year (cannot happen for solar years up to 2043, kept for safety).
    if (year > kLastYear)
        return false;

    int month = 1;
    bool inLeap = false;
    // Walks the months, visiting a leap month right after the regular month of the same number.
    // Day 74 of 2023, whose codes start 1, 5: minus 29 leaves 45 in month 2, minus its 30 regular
    // days leaves 15, so it is day 15 of leap month 2.
    for (;;) {
        const int code = LunarCode(year, month);
        const int length = inLeap ? CodeLeapDays(code) : CodeRegularDays(code);
        if (n <= length)
            break;
        n -= length;
        if (!inLeap && code >= 3) {
            inLeap = true;
        } else {
            inLeap = false;
            if (++month > 12)
                return false;
        }
    }
    m_nLunarYear = year;
    m_nLunarMonth = month;
    m_nLunarDay = n;
    m_bLeapMonth = inLeap;
    return true;
}

// Expects lunar fields that SetDate has already checked, as they index the table. Lunar 2000-01-01
// gives 672068 + 58086 + 1 = 730155, solar 2000-02-05. The weekday is left to SetDate.
bool CKoreanDate::LunarToSolar()
{
    qint64 number = kLunarEpoch + kCumulativeDays[m_nLunarYear - kFirstYear];
    for (int m = 1; m < m_nLunarMonth; ++m)
        number += CodeTotalDays(LunarCode(m_nLunarYear, m));
    // The leap month follows its regular month, whose days therefore have to be added too.
    if (m_bLeapMonth)
        number += CodeRegularDays(LunarCode(m_nLunarYear, m_nLunarMonth));
    number += m_nLunarDay;
    int year = 0, month = 0, day = 0;
    if (!SplitDayNumber(number, year, month, day) || !IsValidDate(year, month, day, Solar, false))
        return false;
    m_nYear = year;
    m_nMonth = month;
    m_nDay = day;
    return true;
}

bool CKoreanDate::Add(int years, int months, int days, int calendar)
{
    return calendar == Solar ? AddSolar(years, months, days) : AddLunar(years, months, days);
}

// Years and months move first, then the day is cut to the month's length, and only then are the
// days added. From 2000-01-31 one month and one day lead to February 29 and on to March 1.
bool CKoreanDate::AddSolar(int years, int months, int days)
{
    // Both parts keep the sign of months: -14 becomes -1 year and -2 months. The rest lies within
    // 11 either way, so one correction by 12 below is enough.
    const qint64 wholeYears = qint64(months / 12) + years;
    const int restMonths = months % 12;
    qint64 year = m_nYear;
    int month = m_nMonth;
    int day = m_nDay;
    if (wholeYears != 0) {
        year += wholeYears;
        if (year < 1)
            return false;
    }
    if (restMonths != 0) {
        month += restMonths;
        if (month >= 13) {
            month -= 12;
            ++year;
        } else if (month < 1) {
            month += 12;
            if (--year < 1)
                return false;
        }
    }
    if (year > std::numeric_limits<int>::max())
        return false;
    if (wholeYears != 0 || restMonths != 0)
        day = std::min(day, SolarMonthDays(static_cast<int>(year), month));
    // This path skips the day number, so the year limit of SplitDayNumber does not apply to it.
    if (days == 0)
        return SetDate(static_cast<int>(year), month, day, Solar);

    const int from = DayNumber(static_cast<int>(year), month, day);
    int y = 0, m = 0, d = 0;
    if (from < 0 || !SplitDayNumber(qint64(from) + days, y, m, d))
        return false;
    return SetDate(y, m, d, Solar);
}

bool CKoreanDate::AddLunar(int years, int months, int days)
{
    CKoreanDate copy(*this);
    const qint64 wantedYear = qint64(m_nLunarYear) + years;
    // Lunar year 0 marks a date without a lunar day, from which no lunar step can start.
    if (m_nLunarYear == 0 || wantedYear < kFirstYear || wantedYear > kLastYear)
        return false;
    const int newYear = static_cast<int>(wantedYear);
    // Tries the same month first, then the regular month when the new year has no such leap month,
    // then one day earlier when the month has only 29 days. Day 10 of leap month 4 of 2001, one
    // year back, becomes day 10 of regular month 4 of 2000.
    if (!copy.SetDate(newYear, m_nLunarMonth, m_nLunarDay, Lunar, m_bLeapMonth)
        && !copy.SetDate(newYear, m_nLunarMonth, m_nLunarDay, Lunar, false)
        && !copy.SetDate(newYear, m_nLunarMonth, m_nLunarDay - 1, Lunar, false))
        return false;

    if (months != 0) {
        int year = copy.m_nLunarYear;
        int month = copy.m_nLunarMonth;
        bool leap = copy.m_bLeapMonth;
        const int day = copy.m_nLunarDay;
        // Every step stays within the table or the result cannot exist: stop early.
        for (qint64 step = 0; step < (months < 0 ? -qint64(months) : qint64(months)); ++step) {
            // A leap month counts as a step of its own. In 2023 one step on from month 2 is leap
            // month 2, and the next is month 3; going back passes the same months in reverse.
            if (months > 0) {
                if (!leap && HasLeapMonth(year, month)) {
                    leap = true;
                } else {
                    leap = false;
                    if (++month > 12) {
                        month = 1;
                        ++year;
                    }
                }
            } else if (leap) {
                leap = false;
            } else {
                if (--month < 1) {
                    month = 12;
                    --year;
                }
                // Coming from the following month, the leap part is met first, if there is one.
                leap = HasLeapMonth(year, month);
            }
            if (year < kFirstYear || year > kLastYear)
                return false;
        }
        // Day 30 falls back to 29 in a short month; the steps above keep the starting day, so
        // short months on the way do not reduce it.
        if (!copy.SetDate(year, month, day, Lunar, leap) && !copy.SetDate(year, month, day - 1, Lunar, leap))
            return false;
    }

    // A day is the same length in both calendars, so the days are added on the solar side, which
    // also renews the lunar fields.
    if (!copy.AddSolar(0, 0, days))
        return false;
    return SetDate(copy.m_nYear, copy.m_nMonth, copy.m_nDay, Solar);
}

int CKoreanDate::GetDaysInMonth(int calendar) const
{
    if (calendar == Solar)
        return MonthDays(m_nYear, m_nMonth, Solar, false);
    return MonthDays(m_nLunarYear, m_nLunarMonth, Lunar, m_bLeapMonth);
}

// Counts calendar rows with weeks starting on Sunday. February 2000 starts on a Tuesday (3): (29 -
// 1 + 3 - 1) / 7 + 1 = 5.
int CKoreanDate::GetWeeksInMonth() const
{
    const int firstDay = DayOfWeek(m_nYear, m_nMonth, 1);
    return (GetDaysInMonth(Solar) - 1 + firstDay - 1) / 7 + 1;
}

// The row of the day in that grid, from 1: 2000-02-06 gives (6 + 3 - 2) / 7 + 1 = 2.
int CKoreanDate::GetWeekOfMonth() const
{
    const int firstDay = DayOfWeek(m_nYear, m_nMonth, 1);
    return (m_nDay + firstDay - 2) / 7 + 1;
}

QString CKoreanDate::Format(int calendar, int /*unused*/) const
{
    auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    if (calendar == Solar) {
        // A weekday outside 1 to 7 falls back to the first name, which keeps the index inside the
        // array.
        const int weekday = m_nDayOfWeek >= 1 && m_nDayOfWeek <= 7 ? m_nDayOfWeek - 1 : 0;
        return QStringLiteral("%1년 %2월 %3일 %4요일")
            .arg(m_nYear)
            .arg(two(m_nMonth), two(m_nDay), QString::fromUtf8(kWeekdayNames[weekday]));
    }
    // Without a lunar date the fields are 0 and the text shows zeros, so callers who want none
    // must check first.
    QString text = QStringLiteral("%1년 %2월 %3일").arg(m_nLunarYear).arg(two(m_nLunarMonth), two(m_nLunarDay));
    if (m_bLeapMonth)
        text += QStringLiteral("(윤달)");
    return text;
}
