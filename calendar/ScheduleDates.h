#pragma once
#include "calendar/tagAuto.h"

#include <QDate>
#include <QList>

// Due dates of recurring schedules. Holiday rules: 0 none, 1 next business day, 2 previous
// business day. Business days skip Saturdays and the built-in public holidays; the user's
// anniversaries never move a due date.

// The next due date counted from the given date (the editor passes today): every n months on
// day d (monthly, n > 0; d 0 = the last day), every d days (monthly, n = 0), or every n weeks
// on weekday d (0 Sunday .. 6 Saturday; the rule is not applied). The record, when given, gets
// the schedule's hori, key -1, next as a "#m/d/y#" literal, x (n, or n + 100 weekly) and y.
void AdvanceScheduleDate(QDate& date, bool monthly, int n, int d, int rule, _tagAuto* record = nullptr);

// Steps a stored schedule (x, y as stored; rule = hori) on from its due date. A monthly
// schedule moves on from its nominal day, not from the business day it was shifted to, and
// the result is always later than the due date.
void AdvanceDueDate(QDate& due, int x, int y, int rule);

// The most due dates of one schedule that are walked at a time: a schedule with a damaged date of
// long ago would otherwise come due without end. The rest come at a later walk.
constexpr int kMaxDueDates = 1000;

// The due dates of a stored schedule up to and including the day until, in order: its next date,
// then each step of AdvanceDueDate from there. A series with payments left (count > 0) has at most
// that many dates; any other schedule runs on, up to kMaxDueDates. Empty when next is invalid or
// later than until. The due list offers these dates and a booking accepts only one of them, so
// the two cannot disagree.
QList<QDate> ScheduleDueDates(const QDate& next, int x, int y, int rule, int count, const QDate& until);

// The next month on the given day (0 or past its end = the last day).
void AddOneMonth(QDate& date, int day);
void AddMonths(QDate& date, int count, int day);
void ShiftToBusinessDay(QDate& date, int rule);
