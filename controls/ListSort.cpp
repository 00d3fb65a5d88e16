/*
 * Sorts column texts by meaning: MakeListSortKey reads each text into a typed key,
 * CompareListSortKeys compares two keys, and SortedRowOrder turns the comparisons into a list of
 * old row indices. No list is touched here; the caller gets only the order. The same sort type has
 * to be used for making and comparing keys, because a key carries just the field its type needs.
 */
#include "controls/ListSort.h"

#include "platform/Numbers.h"
#include "store/DataHelpers.h"
#include "store/ListControl.h"

#include <QDate>
#include <QLocale>
#include <QTime>
#include <algorithm>
#include <initializer_list>
#include <numeric>

namespace {
// 86,400,000. A moment is the Julian day times this plus the time of day, so moments order by day
// first.
constexpr qint64 kMsPerDay = 24LL * 60 * 60 * 1000;

// A date or a time in one of the fixed formats, else in the user's locale.
template <typename T, typename FromLocale>
T ReadMoment(const QString& text, std::initializer_list<const char*> formats, FromLocale fromLocale)
{
    // The fixed formats come before the locale so that a text such as "2024-3-5" reads the same
    // under every user's settings.
    for (const char* format : formats) {
        const T value = T::fromString(text, QString::fromLatin1(format));
        if (value.isValid())
            return value;
    }
    const QLocale locale = QLocale::system();
    for (const QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const T value = fromLocale(locale, text, type);
        if (value.isValid())
            return value;
    }
    return {};
}

QDate ReadDate(const QString& text)
{
    return ReadMoment<QDate>(text, {"yyyy-M-d", "yyyy/M/d", "yyyy.M.d"},
                             [](const QLocale& locale, const QString& t, QLocale::FormatType type) { return locale.toDate(t, type); });
}

QTime ReadTime(const QString& text)
{
    return ReadMoment<QTime>(text, {"H:m:s", "H:m"},
                             [](const QLocale& locale, const QString& t, QLocale::FormatType type) { return locale.toTime(t, type); });
}

int Sign(double a, double b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}
}

bool ParseListDateTime(const QString& text, qint64* moment)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    // The whole text is tried as a date first, because a locale's long date may itself contain
    // blanks and would be torn apart by the split below.
    QDate date = ReadDate(trimmed);
    QTime time(0, 0);
    if (!date.isValid()) {
        // A date followed by a time of day.
        const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
        if (blank < 0)
            return false;
        // "2024/3/5 14:30" splits into "2024/3/5" and "14:30", which adds 52,200,000 ms to the
        // day. Extra blanks between the two are trimmed away.
        date = ReadDate(trimmed.left(blank));
        time = ReadTime(trimmed.mid(blank + 1).trimmed());
        // On failure *moment is left unwritten, so callers must look at the result first.
        if (!date.isValid() || !time.isValid())
            return false;
    }
    *moment = date.toJulianDay() * kMsPerDay + time.msecsSinceStartOfDay();
    return true;
}

ListSortKey MakeListSortKey(const QString& text, int sortType)
{
    ListSortKey key;
    switch (sortType) {
    case IListControl::SortWholeNumber:
        key.number = ParseLeadingInt(text);
        break;
    case IListControl::SortNumber:
        key.number = ParseLeadingDouble(text);
        break;
    case IListControl::SortText:
    case IListControl::SortExactText:
        key.text = text;
        break;
    case IListControl::SortDate:
        // An unreadable date leaves valid false, which the comparison checks before it uses
        // moment.
        key.valid = ParseListDateTime(text, &key.moment);
        break;
    case IListControl::SortMoney:
        key.amount = MoneyStrToMoney(text);
        break;
    default:
        break;
    }
    return key;
}

int CompareListSortKeys(const ListSortKey& a, const ListSortKey& b, int sortType)
{
    switch (sortType) {
    case IListControl::SortWholeNumber:
    case IListControl::SortNumber:
        return Sign(a.number, b.number);
    case IListControl::SortMoney:
        // Amounts are compared as Money and not through Sign, which would take them through
        // double.
        return a.amount < b.amount ? -1 : (b.amount < a.amount ? 1 : 0);
    case IListControl::SortText:
        return a.text.compare(b.text, Qt::CaseInsensitive);
    case IListControl::SortExactText:
        return a.text.compare(b.text, Qt::CaseSensitive);
    case IListControl::SortDate:
        if (!a.valid || !b.valid)
            return 0;
        return a.moment < b.moment ? -1 : (b.moment < a.moment ? 1 : 0);
    default:
        return 0;
    }
}

int CompareListTexts(const QString& a, const QString& b, int sortType)
{
    // Both texts are parsed on every call; for whole columns SortedRowOrder parses each text just
    // once.
    return CompareListSortKeys(MakeListSortKey(a, sortType), MakeListSortKey(b, sortType), sortType);
}

QList<int> SortedRowOrder(const QStringList& texts, int sortType, bool ascending)
{
    QList<ListSortKey> keys;
    keys.reserve(texts.size());
    // Keys are added in row order, so keys[a] belongs to row a while only the indices in order are
    // moved.
    for (const QString& text : texts)
        keys.append(MakeListSortKey(text, sortType));
    QList<int> order(texts.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int result = CompareListSortKeys(keys[a], keys[b], sortType);
        // Descending turns the test round instead of reversing the result, so equal rows return
        // false either way and stable_sort keeps their order. As whole numbers, "10", "9", "10"
        // give 1, 0, 2 ascending and 0, 2, 1 descending.
        return ascending ? result < 0 : result > 0;
    });
    return order;
}
