#include "platform/Money.h"

#include "platform/Decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {
__extension__ typedef unsigned __int128 Magnitude;

constexpr long long kScale = 10000;
// Whole digits a Money holds: ten-thousandths of 10^30 stay far inside 128 bits, so sums of
// amounts never overflow.
constexpr int kMaxWholeDigits = 30;

Magnitude MagnitudeOf(Money::Units units)
{
    return units < 0 ? Magnitude(0) - static_cast<Magnitude>(units) : static_cast<Magnitude>(units);
}

std::string DigitsOf(Magnitude value)
{
    std::string digits;
    do {
        digits += static_cast<char>('0' + static_cast<int>(value % 10));
        value /= 10;
    } while (value != 0);
    std::reverse(digits.begin(), digits.end());
    return digits;
}

Magnitude PowerOfTen(int exponent)
{
    Magnitude power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

// The magnitude divided by divisor, the quotient's halves rounded away from zero.
Magnitude DivideRounded(Magnitude value, Magnitude divisor)
{
    const Magnitude quotient = value / divisor;
    const Magnitude rest = value % divisor;
    return rest >= divisor - rest ? quotient + 1 : quotient;
}

Money::Units Signed(Magnitude magnitude, bool negative)
{
    const auto units = static_cast<Money::Units>(magnitude);
    return negative ? -units : units;
}
}

Money Money::FromUnits(Units units)
{
    Money money;
    money.m_units = units;
    return money;
}

Money Money::FromInteger(long long whole)
{
    return FromUnits(static_cast<Units>(whole) * kScale);
}

std::optional<Money> Money::FromDouble(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // Stored amounts lie next to a ten-thousandth. Below 2^36 the scaled product is off by at
    // most 1/16 and the shortest decimal by less than 4e-6, so an amount within a quarter of a
    // ten-thousandth of a whole one rounds to it, as its decimal would.
    if (std::fabs(value) < 0x1p36) {
        const double scaled = value * static_cast<double>(kScale);
        const double whole = std::nearbyint(scaled);
        if (std::fabs(scaled - whole) < 0.25)
            return FromUnits(static_cast<long long>(whole));
    }
    const std::optional<Decimal> exact = Decimal::FromDouble(value);
    if (!exact)
        return std::nullopt;
    return FromDecimal(*exact);
}

std::optional<Money> Money::FromDecimal(const Decimal& value)
{
    const QString text = value.Rounded(kDecimals).ToText(kDecimals);
    const bool negative = text.startsWith(QLatin1Char('-'));
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const qsizetype wholeDigits = point - (negative ? 1 : 0);
    if (wholeDigits > kMaxWholeDigits)
        return std::nullopt;
    Magnitude magnitude = 0;
    for (const QChar c : text) {
        if (c.isDigit())
            magnitude = magnitude * 10 + static_cast<unsigned>(c.unicode() - '0');
    }
    return FromUnits(Signed(magnitude, negative));
}

std::optional<Money> Money::Parse(QStringView text)
{
    const std::optional<Decimal> exact = Decimal::Parse(text);
    if (!exact)
        return std::nullopt;
    return FromDecimal(*exact);
}

double Money::ToDouble() const
{
    // Both exact below 2^53, and a quotient of exact doubles is the nearest double.
    if (MagnitudeOf(m_units) < (Magnitude(1) << 53))
        return static_cast<double>(static_cast<long long>(m_units)) / static_cast<double>(kScale);
    const QByteArray text = ToText().toLatin1();
    double value = 0;
    std::from_chars(text.constData(), text.constData() + text.size(), value);
    return value;
}

Decimal Money::ToDecimal() const
{
    return *Decimal::Parse(ToText());
}

bool Money::FitsDouble() const
{
    Magnitude magnitude = MagnitudeOf(m_units);
    const Magnitude whole = magnitude / kScale;
    int decimals = kDecimals;
    while (decimals > 0 && magnitude % 10 == 0) {
        magnitude /= 10;
        --decimals;
    }
    const int wholeDigits = whole == 0 ? 0 : static_cast<int>(DigitsOf(whole).size());
    return wholeDigits + decimals <= 15;
}

Money Money::Rounded(int decimals) const
{
    decimals = std::clamp(decimals, 0, kDecimals);
    const Magnitude step = PowerOfTen(kDecimals - decimals);
    return FromUnits(Signed(DivideRounded(MagnitudeOf(m_units), step) * step, m_units < 0));
}

Money Money::DividedBy(int parts) const
{
    if (parts <= 0)
        return *this;
    return FromUnits(Signed(DivideRounded(MagnitudeOf(m_units), static_cast<Magnitude>(parts)), m_units < 0));
}

Decimal Money::Over(const Money& whole, int decimals) const
{
    const Magnitude divisor = MagnitudeOf(whole.m_units);
    if (divisor == 0)
        return Decimal();
    const Magnitude dividend = MagnitudeOf(m_units);
    // Long division of the ten-thousandths: the whole quotient, then one digit for each decimal.
    std::string text = (m_units < 0) != (whole.m_units < 0) ? "-" : "";
    text += DigitsOf(dividend / divisor);
    if (decimals > 0)
        text += '.';
    Magnitude rest = dividend % divisor;
    for (int i = 0; i < decimals; ++i) {
        // rest < divisor < 2^127 / 10 for every amount a Money holds: no overflow.
        rest *= 10;
        text += static_cast<char>('0' + static_cast<int>(rest / divisor));
        rest %= divisor;
    }
    return *Decimal::Parse(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

QString Money::ToText(int decimals) const
{
    const Money shown = decimals < 0 ? *this : Rounded(decimals);
    const Magnitude magnitude = MagnitudeOf(shown.m_units);
    std::string text = shown.m_units < 0 ? "-" : "";
    text += DigitsOf(magnitude / kScale);
    std::string fraction = DigitsOf(magnitude % kScale);
    fraction.insert(0, static_cast<size_t>(kDecimals) - fraction.size(), '0');
    if (decimals < 0) {
        while (!fraction.empty() && fraction.back() == '0')
            fraction.pop_back();
    } else {
        fraction.resize(static_cast<size_t>(std::min(decimals, kDecimals)));
    }
    if (!fraction.empty())
        text += '.' + fraction;
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
