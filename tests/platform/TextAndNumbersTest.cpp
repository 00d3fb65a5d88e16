/*
 * Pins down the conversions between values and text: number formatting and parsing that ignore the
 * C locale, decimal rounding of halves away from zero, and CP949 byte lengths and encoding. A last
 * test covers the clock that can be fixed and moved by hand. The locale and the clock are
 * process-wide state; the locale test puts the old locale back at its end.
 */
#include "platform/Clock.h"
#include "platform/Cp949.h"
#include "platform/Money.h"
#include "platform/Numbers.h"

#include <clocale>
#include <gtest/gtest.h>

TEST(Numbers, FormatAndParseIgnoreTheLocale)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied before the switch, because a later setlocale call may overwrite the string it
    // returned.
    const std::string saved = previous ? previous : "C";
    // German writes the decimal separator as a comma, so locale-bound functions would print
    // "1234,500000" and stop parsing at 1234. If the locale is not installed, the call changes
    // nothing and leaving the test here needs no restore.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the install script generates de_DE.UTF-8";
    EXPECT_EQ(FormatFixed(1234.5), QStringLiteral("1234.500000"));
    EXPECT_EQ(FormatFixed(-0.25, 2), QStringLiteral("-0.25"));
    EXPECT_DOUBLE_EQ(ParseLeadingDouble(QStringLiteral("1234.5")), 1234.5);
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(Numbers, LeadingNumbers)
{
    EXPECT_DOUBLE_EQ(ParseLeadingDouble(QStringLiteral("  -12.5abc")), -12.5);
    EXPECT_DOUBLE_EQ(ParseLeadingDouble(QStringLiteral("1e3")), 1000.0);
    EXPECT_DOUBLE_EQ(ParseLeadingDouble(QStringLiteral(".5")), 0.5);
    // Text that does not start with a number gives 0, not an error.
    EXPECT_DOUBLE_EQ(ParseLeadingDouble(QStringLiteral("x1")), 0.0);
    EXPECT_EQ(ParseLeadingInt(QStringLiteral("-7x")), -7);
    // A number too large for an int is held at the largest int instead of wrapping.
    EXPECT_EQ(ParseLeadingInt(QStringLiteral("99999999999")), 2147483647);
    EXPECT_DOUBLE_EQ(RoundHalfAway(2.5), 3.0);
    EXPECT_DOUBLE_EQ(RoundHalfAway(-2.5), -3.0);
}

// Exact halves round away from zero, also where a double lands just below the half.
TEST(Numbers, SharesAndQuotientsRoundExactHalvesAwayFromZero)
{
    const struct {
        // The share is part * 100 / whole: 49 of 400 is 12.25, shown as 12.3 with one decimal. A
        // whole of zero has no share and gives an empty text.
        const char *part, *whole;
        int decimals;
        const char* text;
    } shares[] = {
        {"29", "200", 0, "15"},          // 14.4999… as a double
        {"25", "200", 0, "13"},          // 12.5
        {"49", "400", 1, "12.3"},        // 12.25
        {"850", "1000", 0, "85"},
        {"-29", "200", 0, "-15"},
        {"1", "3", 1, "33.3"},
        {"2", "3", 1, "66.7"},
        {"0.05", "4", 1, "1.3"},         // 1.25 from amounts with decimals
        {"999.99", "1000", 0, "100"},    // the carry runs into a new digit
        {"-0.001", "1000", 1, "0.0"},    // no negative zero
        {"123456789012", "1", 0, "12345678901200"},
        {"5", "0", 1, ""},
        // Sums past what a double keeps, exactly.
        {"10999999999999989", "21999999999999978", 1, "50.0"},
        {"123456789012345.6789", "246913578024691.3578", 4, "50.0000"},
        {"1", "99999999999999999999999999.9999", 1, "0.0"},
    };
    for (const auto& c : shares)
        EXPECT_EQ(FormatPercent(*Money::Parse(QString::fromLatin1(c.part)), *Money::Parse(QString::fromLatin1(c.whole)), c.decimals),
                  QString::fromUtf8(c.text))
            << c.part << " of " << c.whole;

    // 1250 / 10000.0 is exactly 0.125, which rounding halves to even would turn into 0.12. A carry
    // may add a digit, as 99.995 becomes 100.00, and tiny values show as zero instead of with an
    // exponent.
    const struct {
        double value;
        int decimals;
        const char* text;
    } quotients[] = {
        {1250 / 10000.0, 2, "0.13"}, {1150 / 10000.0, 2, "0.12"}, {-1250 / 10000.0, 2, "-0.13"}, {2.5, 0, "3"},
        {99.995, 2, "100.00"},       {1e-7, 2, "0.00"},           {20, 2, "20.00"},            {1234567.891, 1, "1234567.9"},
    };
    for (const auto& c : quotients)
        EXPECT_EQ(FormatRounded(c.value, c.decimals), QString::fromUtf8(c.text)) << c.value;
}

TEST(Cp949, LengthsAndConversion)
{
    EXPECT_EQ(Cp949Length(QStringLiteral("abc")), 3);
    EXPECT_EQ(Cp949Length(QStringLiteral("가계부")), 6);
    // The emoji counts as 2 although CP949 cannot encode it, so a length alone does not tell
    // whether a text can be converted.
    EXPECT_EQ(Cp949Length(QStringLiteral("a😀")), 3);
    bool ok = false;
    const QByteArray bytes = ToCp949(QStringLiteral("식비 a"), &ok);
    EXPECT_TRUE(ok);
    // Two Hangul syllables of two bytes each, plus a space and a letter.
    EXPECT_EQ(bytes.size(), 6);
    EXPECT_EQ(FromCp949(bytes), QStringLiteral("식비 a"));
    EXPECT_FALSE(IsCp949Encodable(QStringLiteral("😀")));
    // The first syllable lies outside KS X 1001 and exists only in the CP949 extension, so a plain
    // EUC-KR encoder would fail here.
    EXPECT_TRUE(IsCp949Encodable(QStringLiteral("똠방각하")));
}

TEST(Clock, FixedAndAdvanced)
{
    Clock::SetFixed(QDateTime(QDate(2026, 12, 17), QTime(9, 0)));
    // Taken after the clock is fixed and before it moves, so the difference below is just the 1500
    // ms that Advance adds to both the time and the tick count.
    const quint32 start = Clock::TickCount();
    Clock::Advance(1500);
    EXPECT_EQ(Clock::Today(), QDate(2026, 12, 17));
    EXPECT_EQ(Clock::Now().time(), QTime(9, 0, 1, 500));
    EXPECT_EQ(Clock::TickCount() - start, 1500u);
}
