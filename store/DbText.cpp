/*
 * Turns date texts into checked parts and parts back into text, sorts declared column types into
 * kinds, and rounds, prints or tests amounts. The public date parsers share one forward-only
 * Reader: ParseDate or ReadTime fills a local DbDateParts, and Finish checks it before copying it
 * out, so a refused text leaves the caller's parts untouched. Stored text and literals differ only
 * in that a literal may carry AM/PM or hold a time alone. The functions that take a double all go
 * through Money::FromDouble and differ in what they return when it yields nothing.
 */
#include "store/DbText.h"

#include "platform/Decimal.h"
#include "platform/Money.h"
#include "platform/Numbers.h"

#include <optional>

namespace {
// A cursor over bytes it does not own, so the text must outlive it. Peek gives '\0' past the end,
// which stops the loops and comparisons built on it; Skip checks nothing and belongs after a Peek
// that has shown a character.
class Reader
{
public:
    explicit Reader(QByteArrayView text) : m_text(text) {}

    bool AtEnd() const { return m_pos >= m_text.size(); }
    char Peek() const { return AtEnd() ? '\0' : m_text[m_pos]; }
    void Skip() { ++m_pos; }
    void SkipSpaces()
    {
        while (Peek() == ' ' || Peek() == '\t')
            ++m_pos;
    }
    // Reads 1 to maxDigits digits; the count read goes to digits.
    bool Number(int& value, int maxDigits, int* digits = nullptr)
    {
        int n = 0;
        value = 0;
        // The digit limit keeps value from overflowing. Further digits stay unread and fail the
        // caller's next step: "12345-1-1" yields 1234, and then '5' stands where a separator must.
        while (n < maxDigits && Peek() >= '0' && Peek() <= '9') {
            value = value * 10 + (Peek() - '0');
            ++m_pos;
            ++n;
        }
        if (digits)
            *digits = n;
        return n > 0;
    }
    bool Take(char c)
    {
        if (Peek() != c)
            return false;
        ++m_pos;
        return true;
    }
    // The word must be given in lower-case letters, since setting bit 0x20 folds ASCII capitals
    // onto them. The position moves only on a full match, so "am" can be tried where "pm" failed.
    bool TakeWord(const char* word)
    {
        qsizetype i = 0;
        for (; word[i]; ++i) {
            const qsizetype p = m_pos + i;
            if (p >= m_text.size() || (m_text[p] | 0x20) != word[i])
                return false;
        }
        m_pos += i;
        return true;
    }

private:
    QByteArrayView m_text;
    qsizetype m_pos = 0;
};

bool ValidParts(const DbDateParts& p)
{
    return QDate::isValid(p.year, p.month, p.day) && p.hour >= 0 && p.hour < 24 && p.minute >= 0 && p.minute < 60
        && p.second >= 0 && p.second < 60;
}

// Time "H:M[:S]" with an optional AM/PM when allowed.
bool ReadTime(Reader& r, DbDateParts& p, bool allowMeridiem)
{
    if (!r.Number(p.hour, 2) || !r.Take(':') || !r.Number(p.minute, 2))
        return false;
    // Without a second colon the seconds stay at the 0 both callers start with; a colon with no
    // digit after it is refused.
    if (r.Take(':') && !r.Number(p.second, 2))
        return false;
    if (allowMeridiem) {
        r.SkipSpaces();
        const bool pm = r.TakeWord("pm");
        const bool am = !pm && r.TakeWord("am");
        if (pm || am) {
            if (p.hour < 1 || p.hour > 12)
                return false;
            // The remainder turns 12 into 0 before the afternoon is added: 12 AM gives 0, 12 PM
            // gives 12, 3 PM gives 15.
            p.hour = p.hour % 12 + (pm ? 12 : 0);
        }
    }
    return true;
}

// Only blanks may follow a valid date.
bool Finish(Reader& r, const DbDateParts& p, DbDateParts& parts)
{
    r.SkipSpaces();
    if (!r.AtEnd() || !ValidParts(p))
        return false;
    parts = p;
    return true;
}

bool ParseDate(QByteArrayView text, DbDateParts& parts, bool literal)
{
    Reader r(text);
    DbDateParts p;
    r.SkipSpaces();
    int first = 0, firstDigits = 0;
    if (!r.Number(first, 4, &firstDigits))
        return false;
    // The same separator must come again before the third number, so "2024-3/5" is refused.
    const char sep = r.Peek();
    if (sep != '-' && sep != '/')
        return false;
    r.Skip();
    int second = 0, third = 0, thirdDigits = 0;
    if (!r.Number(second, 2) || !r.Take(sep) || !r.Number(third, 4, &thirdDigits))
        return false;
    // Four leading digits mean the year comes first, with either separator. The third number is
    // read with up to four digits because it may be a year; as a day, more than two are refused
    // ("2024-3-005").
    if (firstDigits == 4) {
        p.year = first;
        p.month = second;
        p.day = third;
        if (thirdDigits > 2)
            return false;
    } else if (sep == '/') {
        p.month = first;
        p.day = second;
        p.year = third;
        // Short years fall in 1930 to 2029: "3/5/29" is 2029 and "3/5/30" is 1930.
        if (thirdDigits <= 2)
            p.year += p.year < 30 ? 2000 : 1900;
    } else {
        return false;
    }
    // Blanks alone after the date leave the time at midnight. Any other character here is left for
    // Finish to refuse.
    if (r.Peek() == 'T' || r.Peek() == ' ' || r.Peek() == '\t') {
        r.Skip();
        r.SkipSpaces();
        if (!r.AtEnd() && !ReadTime(r, p, literal))
            return false;
    }
    return Finish(r, p, parts);
}

QString TwoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}
}

bool ParseDbDate(QByteArrayView text, DbDateParts& parts)
{
    return ParseDate(text, parts, false);
}

bool ParseDbDate(const QString& text, DbDateParts& parts)
{
    return ParseDate(text.toLatin1(), parts, false);
}

bool ParseJetDateLiteral(const QString& text, DbDateParts& parts)
{
    // This runs before toLatin1, which cannot carry every character over unchanged.
    for (const QChar c : text) {
        if (c.unicode() > 127)
            return false;
    }
    // A literal may hold only a time: it names that time on 30 December 1899, as the engine did.
    const QByteArray bytes = text.trimmed().toLatin1();
    // Every accepted date has one of these separators and a time has neither. "3:05 pm" becomes
    // 1899-12-30 15:05:00.
    if (!bytes.contains('-') && !bytes.contains('/')) {
        Reader r(bytes);
        DbDateParts p{1899, 12, 30};
        return ReadTime(r, p, true) && Finish(r, p, parts);
    }
    return ParseDate(bytes, parts, true);
}

QString CanonicalDateText(const DbDateParts& p)
{
    QString text = QStringLiteral("%1-%2-%3").arg(p.year, 4, 10, QLatin1Char('0')).arg(TwoDigits(p.month), TwoDigits(p.day));
    // The date alone is a prefix of the same day's longer texts, so midnight still sorts first.
    if (p.hour || p.minute || p.second)
        text += QLatin1Char(' ') + TwoDigits(p.hour) + QLatin1Char(':') + TwoDigits(p.minute) + QLatin1Char(':') + TwoDigits(p.second);
    return text;
}

QString CanonicalDateText(const QDate& date)
{
    return CanonicalDateText(DbDateParts{date.year(), date.month(), date.day()});
}

QString CanonicalDateText(const QDateTime& dateTime)
{
    const QDate d = dateTime.date();
    const QTime t = dateTime.time();
    return CanonicalDateText(DbDateParts{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()});
}

QDateTime DateTimeFromParts(const DbDateParts& p)
{
    // Nothing is checked here: parts that form no real date give an invalid QDateTime.
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second));
}

QString FormatDbDate(const DbDateParts& p, const QString& format)
{
    const QString f = format.isEmpty() ? QStringLiteral("%Y-%m-%d %H:%M:%S") : format;
    QString out;
    out.reserve(f.size() + 8);
    for (qsizetype i = 0; i < f.size(); ++i) {
        // A percent sign that ends the format has no letter to go with it and is copied as it is.
        if (f[i] != QLatin1Char('%') || i + 1 >= f.size()) {
            out += f[i];
            continue;
        }
        const QChar c = f[++i];
        switch (c.unicode()) {
        case 'Y': out += QStringLiteral("%1").arg(p.year, 4, 10, QLatin1Char('0')); break;
        case 'y': out += TwoDigits(p.year % 100); break;
        case 'm': out += TwoDigits(p.month); break;
        case 'd': out += TwoDigits(p.day); break;
        case 'H': out += TwoDigits(p.hour); break;
        // On the 12-hour clock both 0 and 12 show as 12, and 13 shows as 01.
        case 'I': out += TwoDigits(p.hour % 12 == 0 ? 12 : p.hour % 12); break;
        case 'M': out += TwoDigits(p.minute); break;
        case 'S': out += TwoDigits(p.second); break;
        case 'p': out += p.hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"); break;
        case '%': out += QLatin1Char('%'); break;
        // An unknown letter is kept together with its percent sign, so "%q" comes out as "%q".
        default: out += QLatin1Char('%'); out += c; break;
        }
    }
    return out;
}

DbColumnKind ColumnKindOf(QByteArrayView declaredType)
{
    if (declaredType.isEmpty())
        return DbColumnKind::Other;
    QByteArray type = declaredType.toByteArray().toLower();
    // Only the first word before any bracket counts: "VARCHAR(50)" is matched as "varchar",
    // "double precision" as "double". "unsigned int" is cut to "unsigned" and ends as Other.
    const qsizetype cut = type.indexOf('(');
    if (cut >= 0)
        type.truncate(cut);
    type = type.trimmed();
    const qsizetype blank = type.indexOf(' ');
    if (blank >= 0)
        type.truncate(blank);
    if (type == "currency" || type == "money")
        return DbColumnKind::Currency;
    if (type == "bit" || type == "yesno" || type == "logical" || type == "boolean")
        return DbColumnKind::Bit;
    if (type == "date" || type == "datetime" || type == "time" || type == "timestamp")
        return DbColumnKind::Date;
    if (type == "double" || type == "float" || type == "real" || type == "single")
        return DbColumnKind::Double;
    if (type.contains("int") || type == "long" || type == "short" || type == "byte" || type == "counter")
        return DbColumnKind::Integer;
    if (type.contains("char") || type.contains("text") || type == "memo" || type == "note" || type == "string")
        return DbColumnKind::Text;
    return DbColumnKind::Other;
}

double RoundMoney(double value)
{
    const std::optional<Money> money = Money::FromDouble(value);
    // A value with no Money form comes back unrounded, where MoneyOf gives 0 and MoneyText prints
    // it without decimals.
    return money ? money->ToDouble() : value;
}

Money MoneyOf(double value)
{
    return Money::FromDouble(value).value_or(Money());
}

QString MoneyText(double value)
{
    const std::optional<Money> money = Money::FromDouble(value);
    return money ? money->ToText() : FormatFixed(value, 0);
}

bool KeepsAmount(const Decimal& amount)
{
    // A double holds every decimal of 15 digits, and its shortest text gives those digits back.
    const Decimal digits = amount.Trimmed();
    // Both limits must hold: 12345678901.2345 has 15 digits and passes, 123456789012.3456 has 16
    // and fails despite its four decimals.
    return digits.Digits() <= kAmountDigits && digits.Decimals() <= kAmountDecimals;
}
