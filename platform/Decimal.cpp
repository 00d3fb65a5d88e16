/*
 * Does exact decimal arithmetic on a sign, a string of digit characters and a count of decimals.
 * Text enters through Parse, and doubles are first written as text and then parsed the same way.
 * Plus, Shifted, Rounded and Negated build their results through the private constructor, whose
 * Normalize restores the digit layout that the other methods index by. Two operands are lined up
 * with Aligned before their digits are compared or added.
 */
#include "platform/Decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

Decimal::Decimal(bool negative, std::string digits, int scale) : m_negative(negative), m_digits(std::move(digits)), m_scale(scale)
{
    Normalize();
}

// Keeps at least one whole digit and no needless leading zeros. ".25" arrives as "25" with scale 2
// and becomes "025"; "007.50" arrives as "00750" and loses two zeros to become "750". The limit of
// whole - 1 protects the last whole digit, also when every digit is zero. Zero never carries a
// minus sign, so "-0" equals "0".
void Decimal::Normalize()
{
    const size_t scale = static_cast<size_t>(m_scale);
    if (m_digits.size() < scale + 1)
        m_digits.insert(0, scale + 1 - m_digits.size(), '0');
    const size_t whole = m_digits.size() - scale;
    const size_t zeros = std::min(m_digits.find_first_not_of('0'), whole - 1);
    m_digits.erase(0, zeros);
    if (IsZero())
        m_negative = false;
}

std::optional<Decimal> Decimal::Parse(QStringView text)
{
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text.front() == QLatin1Char('-');
    if (negative)
        ++i;
    std::string digits;
    digits.reserve(static_cast<size_t>(text.size()));
    int scale = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += static_cast<char>(c.unicode());
            if (point)
                ++scale;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    // Refuses the empty text, "-", "." and "-.", which pass the loop without a digit.
    if (digits.empty())
        return std::nullopt;
    return Decimal(negative, std::move(digits), scale);
}

std::optional<Decimal> Decimal::FromDouble(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // The shortest text in fixed notation: at most 17 digits that matter, and the zeros that
    // place them (309 whole digits or 324 decimals at the ends of the range).
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc())
        return std::nullopt;
    return Parse(QString::fromLatin1(buffer, result.ptr - buffer));
}

bool Decimal::IsZero() const
{
    return m_digits.find_first_not_of('0') == std::string::npos;
}

// A lone whole "0" is only a placeholder and is not counted: 0.05 is held as "005" with scale 2
// and gives 0 + 2.
int Decimal::Digits() const
{
    const size_t whole = m_digits.size() - static_cast<size_t>(m_scale);
    const bool noWhole = whole == 1 && m_digits[0] == '0';
    return static_cast<int>(noWhole ? 0 : whole) + m_scale;
}

Decimal Decimal::Trimmed() const
{
    Decimal trimmed = *this;
    // Stops at the point, so 100 keeps its zeros while 1.50 becomes 1.5.
    while (trimmed.m_scale > 0 && trimmed.m_digits.back() == '0') {
        trimmed.m_digits.pop_back();
        --trimmed.m_scale;
    }
    return trimmed;
}

Decimal Decimal::Negated() const
{
    return Decimal(!m_negative, m_digits, m_scale);
}

// Only pads and never cuts, so both arguments must be at least what the number has if two results
// are to match in length.
std::string Decimal::Aligned(int wholeDigits, int scale) const
{
    const int whole = static_cast<int>(m_digits.size()) - m_scale;
    std::string aligned(static_cast<size_t>(std::max(0, wholeDigits - whole)), '0');
    aligned += m_digits;
    aligned.append(static_cast<size_t>(std::max(0, scale - m_scale)), '0');
    return aligned;
}

int Decimal::CompareMagnitude(const Decimal& other) const
{
    const int whole = std::max(static_cast<int>(m_digits.size()) - m_scale, static_cast<int>(other.m_digits.size()) - other.m_scale);
    const int scale = std::max(m_scale, other.m_scale);
    // With equal lengths, text order is numeric order: 9.5 and 10.25 become "0950" and "1025",
    // which gives -1.
    const int order = Aligned(whole, scale).compare(other.Aligned(whole, scale));
    return (order > 0) - (order < 0);
}

// Works digit by digit from the right on aligned strings. 9.5 + 0.75 becomes "0950" + "0075" =
// "1025" with scale 2, which is 10.25. An unused carry digit is a leading zero that Normalize
// removes.
Decimal Decimal::Plus(const Decimal& other) const
{
    // One whole digit more than either has, for the carry.
    const int whole = std::max(static_cast<int>(m_digits.size()) - m_scale, static_cast<int>(other.m_digits.size()) - other.m_scale) + 1;
    const int scale = std::max(m_scale, other.m_scale);
    std::string a = Aligned(whole, scale);
    std::string b = other.Aligned(whole, scale);
    bool negative = m_negative;
    if (m_negative == other.m_negative) {
        int carry = 0;
        for (size_t i = a.size(); i-- > 0;) {
            const int digit = (a[i] - '0') + (b[i] - '0') + carry;
            a[i] = static_cast<char>('0' + digit % 10);
            carry = digit / 10;
        }
        return Decimal(negative, std::move(a), scale);
    }
    // The larger magnitude less the smaller, with the sign of the larger.
    if (a < b) {
        std::swap(a, b);
        negative = other.m_negative;
    }
    // Here a is at least b, so no borrow is left at the end. 5 + -7.25 swaps to "0725" - "0500" =
    // "0225", giving -2.25; equal magnitudes give zero, whose sign Normalize clears.
    int borrow = 0;
    for (size_t i = a.size(); i-- > 0;) {
        int digit = (a[i] - '0') - (b[i] - '0') - borrow;
        borrow = digit < 0;
        if (borrow)
            digit += 10;
        a[i] = static_cast<char>('0' + digit);
    }
    return Decimal(negative, std::move(a), scale);
}

// Moves the point through the scale alone while decimals last, then appends zeros: 1.25 shifted by
// 1 is 12.5, by 3 it is 1250. A negative count is treated as 0.
Decimal Decimal::Shifted(int places) const
{
    places = std::max(0, places);
    if (places <= m_scale)
        return Decimal(m_negative, m_digits, m_scale - places);
    return Decimal(m_negative, m_digits + std::string(static_cast<size_t>(places - m_scale), '0'), 0);
}

Decimal Decimal::Rounded(int decimals) const
{
    decimals = std::max(0, decimals);
    if (m_scale <= decimals)
        return *this;
    // At least 1, because the whole part always has a digit. For 2.345 to two decimals it is 3:
    // "234" stays and the "5" after it rounds up to 2.35.
    const size_t keep = m_digits.size() - static_cast<size_t>(m_scale - decimals);
    std::string digits = m_digits.substr(0, keep);
    // Only the first digit that falls away decides: 5 and above is half or more.
    if (m_digits[keep] >= '5') {
        // Carries through trailing nines, and a number of nines alone grows by a digit: 9.96 to
        // one decimal keeps "99", turns it into "00" and then "100", which is 10.0.
        size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }
    return Decimal(m_negative, std::move(digits), decimals);
}

QString Decimal::ToText(int minDecimals) const
{
    const size_t whole = m_digits.size() - static_cast<size_t>(m_scale);
    std::string text = m_negative ? "-" : "";
    text += m_digits.substr(0, whole);
    const int decimals = std::max(m_scale, minDecimals);
    if (decimals > 0) {
        text += '.';
        text += m_digits.substr(whole);
        text.append(static_cast<size_t>(decimals - m_scale), '0');
    }
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

double Decimal::ToDouble() const
{
    const QByteArray text = ToText().toLatin1();
    double value = 0;
    const auto result = std::from_chars(text.constData(), text.constData() + text.size(), value);
    // from_chars leaves value untouched when out of range, so the result is chosen here: a
    // non-zero whole part means too large, otherwise too small.
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond the largest double, or nearer zero than the smallest.
        const bool huge = m_digits.size() - static_cast<size_t>(m_scale) > 1 || m_digits[0] != '0';
        value = huge ? HUGE_VAL : 0.0;
        if (m_negative)
            value = -value;
    }
    return value;
}

// Trailing zeros do not count, so 1.50 equals 1.5. Once trimmed, equal numbers have the same sign,
// scale and digits, and comparing the fields is enough.
bool Decimal::operator==(const Decimal& other) const
{
    const Decimal a = Trimmed();
    const Decimal b = other.Trimmed();
    return a.m_negative == b.m_negative && a.m_scale == b.m_scale && a.m_digits == b.m_digits;
}
