#include "platform/Numbers.h"

#include "platform/Decimal.h"
#include "platform/Money.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <string>

QString FormatFixed(double value, int decimals)
{
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return QStringLiteral("0");
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

double RoundHalfAway(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    decimals = std::max(0, decimals);
    // Most values are near a whole number of the last place, far from a half: there the scaled
    // double (off by less than 0.02 of the place below 2^33 with up to four decimals) decides as
    // the decimal would, and the quotient of two exact doubles is the nearest double.
    if (decimals <= 4 && std::fabs(value) < 0x1p33) {
        const double scale = std::pow(10.0, decimals);
        const double scaled = value * scale;
        const double whole = std::round(scaled);
        if (std::fabs(scaled - whole) < 0.45)
            return whole / scale + 0.0;
    }
    const std::optional<Decimal> exact = Decimal::FromDouble(value);
    return exact ? exact->Rounded(decimals).ToDouble() : value;
}

namespace {
// The decimal in its text with exactly `decimals` decimals, rounded with halves away from zero.
QString RoundedText(const Decimal& number, int decimals)
{
    return number.Rounded(decimals).ToText(decimals);
}
}

QString FormatRounded(double value, int decimals)
{
    decimals = std::clamp(decimals, 0, 17);
    const std::optional<Decimal> number = Decimal::FromDouble(value);
    if (!number)
        return FormatFixed(value, decimals);
    return RoundedText(*number, decimals);
}

QString FormatPercent(const Money& part, const Money& whole, int decimals)
{
    decimals = std::clamp(decimals, 0, 6);
    if (whole.IsZero())
        return {};
    // The quotient's two digits that make it a percentage, the decimals and one more: what lies
    // past that digit cannot make a half, so rounding there is exact.
    return RoundedText(part.Over(whole, decimals + 3).Shifted(2), decimals);
}

namespace {
// The prefix that a C conversion would read: sign, digits, fraction, exponent.
std::string NumberPrefix(const QString& text, bool allowFraction)
{
    const QByteArray bytes = text.toLatin1();
    qsizetype i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\n' || bytes[i] == '\r' || bytes[i] == '\v' || bytes[i] == '\f'))
        ++i;
    std::string out;
    if (i < bytes.size() && (bytes[i] == '+' || bytes[i] == '-')) {
        if (bytes[i] == '-')
            out += '-';
        ++i;
    }
    const auto digits = [&] {
        qsizetype n = 0;
        while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') {
            out += bytes[i++];
            ++n;
        }
        return n;
    };
    qsizetype count = digits();
    if (allowFraction) {
        if (i < bytes.size() && bytes[i] == '.') {
            out += '.';
            ++i;
            count += digits();
        }
        if (count > 0 && i < bytes.size() && (bytes[i] == 'e' || bytes[i] == 'E')) {
            qsizetype j = i + 1;
            std::string exp = "e";
            if (j < bytes.size() && (bytes[j] == '+' || bytes[j] == '-'))
                exp += bytes[j++];
            const qsizetype start = j;
            while (j < bytes.size() && bytes[j] >= '0' && bytes[j] <= '9')
                exp += bytes[j++];
            if (j > start)
                out += exp;
        }
    }
    if (count == 0)
        return {};
    return out;
}
}

double ParseLeadingDouble(const QString& text)
{
    const std::string prefix = NumberPrefix(text, true);
    double value = 0;
    if (prefix.empty())
        return 0;
    std::from_chars(prefix.data(), prefix.data() + prefix.size(), value);
    return value;
}

int ParseLeadingInt(const QString& text)
{
    const std::string prefix = NumberPrefix(text, false);
    if (prefix.empty())
        return 0;
    long long value = 0;
    const auto result = std::from_chars(prefix.data(), prefix.data() + prefix.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        return prefix[0] == '-' ? INT_MIN : INT_MAX;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}
