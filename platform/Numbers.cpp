#include "platform/Numbers.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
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
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

namespace {
// The decimal number whole.fraction rounded to `decimals` places, halves away from zero: only the
// first digit that falls away decides.
QString RoundDecimal(bool negative, std::string whole, std::string fraction, int decimals)
{
    fraction.resize(static_cast<size_t>(decimals) + 1, '0');
    const bool up = fraction.back() >= '5';
    fraction.pop_back();
    std::string digits = whole + fraction;
    if (up) {
        size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }
    std::string text = digits.substr(0, digits.size() - static_cast<size_t>(decimals));
    // The whole part keeps at least its last digit.
    text.erase(0, std::min(text.find_first_not_of('0'), text.size() - 1));
    if (decimals > 0)
        text += '.' + digits.substr(digits.size() - static_cast<size_t>(decimals));
    if (negative && digits.find_first_not_of('0') != std::string::npos)
        text.insert(text.begin(), '-');
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
}

QString FormatRounded(double value, int decimals)
{
    decimals = std::clamp(decimals, 0, 17);
    char buffer[400];
    const auto result = std::isfinite(value) ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                                             : std::to_chars_result{buffer, std::errc::invalid_argument};
    if (result.ec != std::errc())
        return FormatFixed(value, decimals);
    std::string text(buffer, result.ptr);
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        text.erase(0, 1);
    const size_t point = text.find('.');
    if (point == std::string::npos)
        return RoundDecimal(negative, text, {}, decimals);
    return RoundDecimal(negative, text.substr(0, point), text.substr(point + 1), decimals);
}

QString FormatPercent(double part, double whole, int decimals)
{
    decimals = std::clamp(decimals, 0, 6);
    // Amounts beyond what ten-thousandths hold in 64 bits (and their long division) fall back to
    // the double's own quotient.
    constexpr double kExactLimit = 1e14;
    if (!std::isfinite(part) || !std::isfinite(whole) || std::fabs(part) >= kExactLimit || std::fabs(whole) >= kExactLimit)
        return whole == 0 ? QString() : FormatRounded(part / whole * 100, decimals);
    const auto units = [](double amount) { return static_cast<unsigned long long>(std::llround(std::fabs(amount) * 10000)); };
    const unsigned long long dividend = units(part);
    const unsigned long long divisor = units(whole);
    if (divisor == 0)
        return {};
    // Long division: the two digits that make a share a percentage, the decimals and one more.
    std::string digits = std::to_string(dividend / divisor);
    unsigned long long rest = dividend % divisor;
    std::string fraction;
    for (int i = 0; i < decimals + 3; ++i) {
        rest *= 10;
        fraction += static_cast<char>('0' + rest / divisor);
        rest %= divisor;
    }
    digits += fraction.substr(0, 2);
    return RoundDecimal((part < 0) != (whole < 0), digits, fraction.substr(2), decimals);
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
