#pragma once
#include "calendar/tagAuto.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The rules of the scheduled-transaction windows, apart from the windows: the editor's schedule
// fields and the entries of the due list and the recurring list.

// The schedule fields of the editor as typed.
struct ScheduleFields {
    bool monthly = true;  // every n months on a day (or every n days); else every n weeks
    QString monthCount;   // 0: every `day` days
    QString day;          // day of the month (0 = the last day), or the number of days
    QString weekCount;
    int weekday = 0;      // 0 Sunday .. 6 Saturday
    int rule = 0;         // holiday rule of the monthly kinds
};

// Checks the fields in the editor's order and moves date (the editor passes today) on to the next
// due date; the record, when given, gets the schedule's numbers, rule and next date. A refusal
// returns false, telling the user why when messages is set.
bool ComputeSchedule(const ScheduleFields& fields, bool messages, QDate& date, _tagAuto* record);

// A template's amount of 1 stands for "to be given at entry": such a due row starts unticked.
bool IsPlaceholderAmount(const QString& amountText);
// An amount that must be looked at before booking: the placeholder, nothing, or 0.
bool NeedsAmount(const QString& amountText);

// Whether the template names the accounts its type books, told with the entry form's messages.
bool CheckScheduleTemplate(int type, const QString& packedText);

// One row of the due list.
struct DueEntry {
    int key = -1;
    QDate listedDue;    // the due date the row shows
    QString packedText; // what the row books (a one-time edit replaces it)
    bool ticked = false;
};
struct DueBooking {
    int ticked = 0;
    int booked = 0;
    // Why rows were refused, for the user (a damaged template, a deleted account, the book file's
    // trouble), each once.
    QStringList reasons;
};
// Books each ticked row on its due date with its schedule moved on, row by row in list order (a
// schedule's dates in date order; an unticked date between them is passed over); a row that
// cannot be booked (a failure, or booked since it was listed) stays as it was, and so do the
// later dates of its schedule.
DueBooking BookDueEntries(const QList<DueEntry>& entries);
// What the due list says after booking: how many ticked rows were not booked
// ("%d 건의 거래가 자동입력되지 않았습니다.") and, after a blank line each, why; empty when every
// ticked row was booked.
QString DueBookingFailureText(const DueBooking& booking);

// Books the schedule's template today and moves the schedule one period on from the listed due
// date; false, with nothing booked, when that fails (the store's reason in error, when it has one).
bool BookScheduleToday(int key, const QDate& listedDue, const QString& packedText, QString* error = nullptr);
