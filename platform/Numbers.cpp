#include "platform/Numbers.h"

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
