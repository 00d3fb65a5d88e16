#include "calendar/ScheduleDates.h"

#include "calendar/CKoreanDate.h"
#include "calendar/DayInfo.h"

namespace {
QDate DayOfMonth(int year, int month, int day)
{
    const int length = CKoreanDate::MonthDays(year, month, CKoreanDate::Solar, false);
    return QDate(year, month, day <= 0 || day > length ? length : day);
}

bool IsBusinessDay(const QDate& date)
{
    const CKoreanDate day(date.year(), date.month(), date.day());
    return day.GetDayOfWeek() != 7 && !IsBuiltinHoliday(day);
}

// 0 = Sunday .. 6 = Saturday.
int Weekday(const QDate& date)
{
    return date.dayOfWeek() % 7;
}

// The nominal day (day of its own, the previous or the following month) that the holiday rule
// moved to the stored due date; the due date itself when none did (a date the user picked).
QDate NominalDate(const QDate& due, int day, int rule)
{
    for (int offset : {0, -1, 1}) {
        const QDate month = due.addMonths(offset);
        const QDate candidate = DayOfMonth(month.year(), month.month(), day);
        QDate shifted = candidate;
        ShiftToBusinessDay(shifted, rule);
        if (shifted == due)
            return candidate;
    }
    return due;
}
}

void AddOneMonth(QDate& date, int day)
{
    if (!date.isValid())
        return;
    const QDate next = QDate(date.year(), date.month(), 1).addMonths(1);
    date = DayOfMonth(next.year(), next.month(), day);
}

void AddMonths(QDate& date, int count, int day)
{
    for (int i = 0; i < count; ++i)
        AddOneMonth(date, day);
}

void ShiftToBusinessDay(QDate& date, int rule)
{
    // Dates before the second year have no calendar reading; a holiday run is a few days long.
    for (int guard = 0; date.isValid() && date.year() >= 2 && guard < 366 && !IsBusinessDay(date); ++guard)
        date = date.addDays(rule == 2 ? -1 : 1);
}

void AdvanceScheduleDate(QDate& date, bool monthly, int n, int d, int rule, _tagAuto* record)
{
    // An invalid date has no weekday to step towards: it stays as it is.
    const bool valid = date.isValid();
    if (valid && monthly) {
        if (n == 0 && d > 0)
            date = date.addDays(d);
        else if (n > 0)
            AddMonths(date, n, d);
        if (rule > 0)
            ShiftToBusinessDay(date, rule);
    } else if (valid && d >= 0 && d <= 6) {
        date = date.addDays(7 * qint64(n));
        while (date.isValid() && Weekday(date) != d)
            date = date.addDays(1);
    }
    if (record) {
        record->hori = rule;
        record->key = -1;
        record->next = QStringLiteral("#%1/%2/%3#").arg(date.month()).arg(date.day()).arg(date.year());
        record->x = monthly ? n : n + 100;
        record->y = d;
    }
}

void AdvanceDueDate(QDate& due, int x, int y, int rule)
{
    if (!due.isValid())
        return;
    const bool weekly = x >= 100;
    const int n = weekly ? x - 100 : x;
    const int applied = weekly ? 0 : rule;
    QDate nominal = !weekly && n > 0 && applied > 0 ? NominalDate(due, y, applied) : due;
    // A step shifted back onto or before the due date (every day, previous business day) is
    // stepped again, so a schedule never comes due twice on one day.
    for (int guard = 0; guard < 64; ++guard) {
        const QDate before = nominal;
        AdvanceScheduleDate(nominal, !weekly, n, y, 0);
        if (nominal <= before)
            break;
        QDate next = nominal;
        if (applied > 0)
            ShiftToBusinessDay(next, applied);
        if (next > due) {
            due = next;
            return;
        }
    }
    // A schedule that cannot move (no period, a weekday out of range) comes due the next day.
    due = due.addDays(1);
}

QList<QDate> ScheduleDueDates(const QDate& next, int x, int y, int rule, int count, const QDate& until)
{
    QList<QDate> dates;
    // AdvanceDueDate always moves on, or leaves the calendar's range (an invalid date).
    for (QDate due = next; due.isValid() && due <= until && dates.size() < kMaxDueDates && (count <= 0 || dates.size() < count);
         AdvanceDueDate(due, x, y, rule))
        dates.append(due);
    return dates;
}
