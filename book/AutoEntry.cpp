/*
 * Checks typed schedule fields and turns them into a next due date, and books scheduled
 * transactions from their packed text. Both booking paths, the ticked rows of a due list and a
 * single schedule booked today, unpack the text in BookEntry and hand it to the store's BookAuto;
 * they differ in the booking date they pass. The outcomes of a list are gathered in a DueBooking,
 * from which the failure text is then made.
 */
#include "book/AutoEntry.h"

#include "book/TransferForm.h"
#include "calendar/ScheduleDates.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "store/AutoStore.h"
#include "store/PackedText.h"
#include "store/tagTransfer.h"

namespace {
constexpr int kMaxCount = 99;

// The result is false in either case, so a caller can refuse and return in one statement.
bool Refuse(bool messages, const QString& text)
{
    if (messages)
        ShowMessage(text);
    return false;
}

AutoBooking BookEntry(int key, const QDate& listedDue, const QString& packedText, const QDate& bookingDate, QString* error)
{
    _tagTransfer transfer;
    UnpackTransText(packedText, transfer);
    return BookAuto(key, listedDue, transfer, bookingDate, error);
}
}

// The date and the record are handed on only after all checks have passed, so a refusal leaves
// both untouched.
bool ComputeSchedule(const ScheduleFields& fields, bool messages, QDate& date, _tagAuto* record)
{
    if (fields.monthly) {
        if (fields.day.isEmpty())
            return Refuse(messages, QStringLiteral("날짜가 비었습니다."));
        if (fields.monthCount.isEmpty())
            return Refuse(messages, QStringLiteral("개월수가 비었습니다."));
        const int months = ParseLeadingInt(fields.monthCount);
        const int day = ParseLeadingInt(fields.day);
        if (months < 0 || months > kMaxCount)
            return Refuse(messages, QStringLiteral("개월 수 입력 오류 (1~99)"));
        if (day < 0 || day > 31)
            return Refuse(messages, QStringLiteral("날짜 입력 오류(0~31)"));
        // Zero months means "every so many days", so 0 and 10 is every ten days, while 0 and 0
        // would never move the date on.
        if (months == 0 && day == 0)
            return Refuse(messages, QStringLiteral("개월이 비었으면 날짜는 0이 되면 안 됩니다."));
        AdvanceScheduleDate(date, true, months, day, fields.rule, record);
        return true;
    }
    if (fields.weekCount.isEmpty())
        return Refuse(messages, QStringLiteral("매 주가 비었습니다."));
    const int weeks = ParseLeadingInt(fields.weekCount);
    if (weeks <= 0)
        return Refuse(messages, QStringLiteral("매 주 입력은 1 이상입니다."));
    // Bounded like the month count.
    if (weeks > kMaxCount)
        return Refuse(messages, QStringLiteral("매 주 입력은 1부터 99까지입니다."));
    // Weekly schedules take no holiday rule: 0 is passed whatever fields.rule holds.
    AdvanceScheduleDate(date, false, weeks, fields.weekday, 0, record);
    return true;
}

// Compares the text, not the number, so only these two spellings count.
bool IsPlaceholderAmount(const QString& amountText)
{
    return amountText == QLatin1String("1") || amountText == QLatin1String("1.00");
}

bool NeedsAmount(const QString& amountText)
{
    return amountText.isEmpty() || amountText == QLatin1String("0") || IsPlaceholderAmount(amountText);
}

bool CheckScheduleTemplate(int type, const QString& packedText)
{
    _tagTransfer transfer;
    UnpackTransText(packedText, transfer);
    // Set after unpacking, so that the caller's type is the one checked.
    transfer.type = type;
    return CheckEntryAccounts(transfer);
}

DueBooking BookDueEntries(const QList<DueEntry>& entries)
{
    DueBooking result;
    QList<int> failed;
    for (const DueEntry& entry : entries) {
        if (!entry.ticked)
            continue;
        // Counted before the skip below, so rows passed over for an earlier failure are reported
        // too. With two ticked rows of key 7 and one of key 9, a failure of the first leaves
        // ticked 3 and booked 1.
        ++result.ticked;
        // A later date of a schedule whose ticked date failed would pass that date over for good:
        // the schedule stays due on it instead.
        if (failed.contains(entry.key))
            continue;
        // New for each row, so an earlier row's reason is not taken for this one's.
        QString error;
        const AutoBooking outcome = BookEntry(entry.key, entry.listedDue, entry.packedText, QDate(), &error);
        if (outcome == AutoBooking::Booked) {
            ++result.booked;
            continue;
        }
        // Booked since (by another list) or gone: its later dates are still the schedule's own.
        if (outcome == AutoBooking::Failed)
            failed.append(entry.key);
        if (!error.isEmpty() && !result.reasons.contains(error))
            result.reasons.append(error);
    }
    return result;
}

QString DueBookingFailureText(const DueBooking& booking)
{
    // Also covers a list with nothing ticked, where both counts are 0.
    if (booking.booked >= booking.ticked)
        return QString();
    QStringList parts{QStringLiteral("%1 건의 거래가 자동입력되지 않았습니다.").arg(booking.ticked - booking.booked)};
    parts += booking.reasons;
    return parts.join(QStringLiteral("\n\n"));
}

bool BookScheduleToday(int key, const QDate& listedDue, const QString& packedText, QString* error)
{
    return BookEntry(key, listedDue, packedText, Clock::Today(), error) == AutoBooking::Booked;
}
