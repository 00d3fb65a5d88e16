#pragma once
#include "calendar/ScheduleDates.h"
#include "calendar/tagAuto.h"

#include <QDate>
#include <QString>
#include <QStringList>

struct _tagTransfer;
class IListControl;

// Scheduled transactions (table t_auto): recurring transactions the user defines (a_mode 0,
// a_count -1 active, 0 paused) and the remaining monthly payments of a card purchase paid in
// instalments (a_mode 1, a_count = payments still to come). Packed texts, titles and rates are
// bound as values: stored and read back exactly as given.
//
// Dates given in _tagAuto::next may be "#m/d/y#" or "y-m-d"; a text that is neither writes nothing.

// Stores a new recurring schedule (a_count 0 when paused, else -1) and sets schedule.key. "Error 4"
// (and nothing stored) when the new key cannot be read.
bool InsertAuto(_tagAuto& schedule);
// Rewrites the schedule's type, next date, period, holiday rule, pause and packed text. False when
// no schedule has the key.
bool UpdateAuto(int key, const _tagAuto& schedule, const QString& packedText);
bool DeleteAuto(int key);
// Reads the schedule (next as "%d-%02d-%02d", paused when a_count is 0) and, when given, lays its
// packed text over the transaction (which the caller prepared with its defaults). True with both
// left as they were when there is no such schedule (found, when given, tells: a schedule that
// could not be read is never taken for one that is gone). False without a message when the query
// fails, and when a transaction is given but the packed text is damaged (the schedule is read, the
// transaction left as it was).
bool GetAuto(int key, _tagAuto& schedule, _tagTransfer* transfer = nullptr, bool* found = nullptr);
// The schedule's transaction was entered once: the last instalment deletes the series, an earlier
// one counts down and moves to next, a recurring schedule moves to next. False when the schedule
// cannot be read or is gone.
bool AdvanceAuto(int key, const QDate& next);
// What BookAuto did.
enum class AutoBooking {
    Booked,  // booked on its date, the schedule moved on
    NotDue,  // nothing done: the schedule is gone, or moved past the date since it was listed
    Failed,  // nothing done: refused, or a statement failed (reading the schedule included)
};
// Books a schedule's transaction and moves the schedule on from its due date (the last instalment
// deletes the series), as one unit: both happen or neither. listedDue is the due date the caller
// listed: one of ScheduleDueDates up to today (or up to the stored date when that is later), the
// same walk the due list offers, so a date the list offered is booked and any other is not.
// Dates before listedDue that were left unticked are passed over, and count as payments of a
// series. A date before the stored one (the row was booked since) is NotDue; one off the
// schedule, not due yet or past a series' last payment Failed: a repeated or stale entry never
// books a date twice or the next period early. The transfer is what the caller lays out (the
// row's packed text over a fresh record); its type becomes the schedule's, its date bookingDate,
// or listedDue when that is invalid. Failed, with nothing booked and nothing moved, when any
// step fails, also when the booking lacks an account its type needs.
// A schedule whose stored template is damaged, or whose booking names an account that no longer
// exists, is refused with the reason in error (for the caller to show); a statement that failed
// on the book file (a full disk, damage, an input/output error) gives that cause, even the read
// of the schedule; error stays empty when the database refused a statement for another reason or
// the date was not due. May run inside the caller's
// CTransactionGuard. The completion index and the frame hear of the booking only once the
// outermost unit is kept.
AutoBooking BookAuto(int key, const QDate& listedDue, _tagTransfer& transfer, const QDate& bookingDate = QDate(),
                     QString* error = nullptr);
// The reason BookAuto gives for a schedule whose template cannot be read.
QString DamagedScheduleMessage(const QString& title);
// What a schedule, or a list of them, that could not be read is told as: the book file's trouble
// when that is the cause.
QString ScheduleReadFailureText();
// a_order := row position for every row of the list (item data = schedule keys), as one change:
// false, with no order changed, when the book refuses it.
bool SetAutoOrder(const IListControl& list);
// Lists the schedules (list, when given, is emptied first) and appends each row's packed text to
// texts, when given, in list order (a damaged template as it is stored, with an empty amount
// in the list, so that booking it is refused). due: the ScheduleDueDates up to today of every
// schedule that is not paused (one row per date: a schedule missed for months comes once for
// each month, an instalment series for each payment behind, at most kMaxDueDates a schedule; the
// rest at the next login), in date order; else instalment: the running instalment series; else
// the recurring schedules.
// An instalment row shows and collects its payment: the amount with interest (InstalmentTotal)
// and the memo followed by "(" InstalmentText ")". Columns: kind, title, amount, due date,
// instalment or period text; item data the key. False without a message when the query fails,
// the list and texts left as they were.
bool FillAutoList(bool instalment, IListControl* list, bool due, QStringList* texts);
// The period of a schedule as the list shows it ("1개월마다 25일", "2주마다 금요일"...). A weekday
// outside 0..6 shows no weekday name.
QString AutoPeriodText(int x, int y);
// One instalment payment: the monthly amount plus one month's interest on the unpaid principal
// (months × monthly) at the yearly rate, whose leading whole number counts (none when it is not
// above 0), to four decimals with halves away from zero: what is asked about and what is booked.
double InstalmentTotal(double monthly, int months, const QString& rate);
// The text of one instalment payment: "2/6개월 600,000 12%" (payment, months, the purchase total
// as shown, the rate as typed), without the rate part when there is no rate ("2/3개월 30,000").
QString InstalmentText(int payment, int months, const QString& total, const QString& rate);
// The memo without the instalment text the program appends, in parentheses, to the memo of an
// instalment payment (also its older form with a bare "%"); any other memo as it is.
QString MemoWithoutInstalmentText(const QString& memo);
// Creates the instalment series of a stored card purchase (key, date, halbu months, halburate,
// low, from, to, ttype are used): halbu - 1 payments of monthly, each titled and noted with memo,
// first due a month after the purchase on its day (or that month's last day), total kept as the
// purchase total to all its decimals (never the two-decimal option's rounding: every payment's
// memo carries it). One statement, so it may run inside the caller's CTransactionGuard with the
// purchase. False when the purchase has no key, fewer than 2 months or no valid date.
bool InsertInstalmentAuto(const _tagTransfer& purchase, const QString& memo, double monthly, double total);
