#include "platform/Decimal.h"
#include "platform/Money.h"

#include "tests/support/RandomAmounts.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {
Money M(const char* text)
{
    const std::optional<Money> money = Money::Parse(QString::fromLatin1(text));
    EXPECT_TRUE(money) << text;
    return money.value_or(Money());
}

std::string Text(const Money& money, int decimals = -1)
{
    return money.ToText(decimals).toStdString();
}

std::string FromDoubleText(double value)
{
    const std::optional<Money> money = Money::FromDouble(value);
    return money ? Text(*money) : "none";
}
}

// A stored double stands for its shortest decimal rounded to four decimals, halves away from
// zero, whether it lies on a ten-thousandth or was written by an earlier build off it.
TEST(Money, ReadsADoubleAsTheDecimalItStandsFor)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},
        {-0.0, "0"},
        {1.00005, "1.0001"},
        {-1.00005, "-1.0001"},
        {0.00004999, "0"},
        {0.03125, "0.0313"},
        {12345678901.2345, "12345678901.2345"},
        {123456789012345.0, "123456789012345"},
        {123456789012345.015625, "123456789012345.02"},
        {123456789012346.09375, "123456789012346.1"},
        {1234567890123.45, "1234567890123.45"},
        {12345678901234568.0, "12345678901234568"},
        {1e300, "none"},
        {INFINITY, "none"},
        {NAN, "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FromDoubleText(c.value), c.text) << c.text;
}

// The quick reading of amounts next to a ten-thousandth agrees with the decimal's own rounding,
// and every amount of at most 15 digits and 4 decimals makes the round trip through a double.
TEST(Money, EveryAmountOfFifteenDigitsComesBackFromItsDouble)
{
    std::mt19937_64 random(47);
    for (int i = 0; i < 200000; ++i) {
        const std::string text = RandomAmountText(random, 15, 4);
        const Money money = M(text.c_str());
        ASSERT_TRUE(money.FitsDouble()) << text;
        const double value = money.ToDouble();
        ASSERT_EQ(Money::FromDouble(value), money) << text;
        // Off the grid by a few steps of the double: the decimal's rounding decides.
        const double near = std::nextafter(std::nextafter(value, HUGE_VAL), HUGE_VAL);
        ASSERT_EQ(Money::FromDouble(near), Money::FromDecimal(*Decimal::FromDouble(near))) << text;
    }
}

TEST(Money, SumsPastADoubleStayExact)
{
    Money sum;
    for (int i = 0; i < 11; ++i)
        sum += M("999999999999999");
    EXPECT_EQ(Text(sum), "10999999999999989");
    EXPECT_FALSE(sum.FitsDouble());
    EXPECT_EQ(Text(M("8000000000.1") + M("8000000000.1")), "16000000000.2");
    EXPECT_EQ(Text(M("8000000000.0001") + M("1234567890.1234")), "9234567890.1235");
    EXPECT_EQ(Text(M("4294967296.0001") + M("4294967296.0001") + M("4294967296.0001")), "12884901888.0003");
    EXPECT_EQ(Text(M("0.3") - M("0.1") - M("0.2")), "0");
    EXPECT_EQ(Text(-M("5")), "-5");
    EXPECT_LT(M("-0.0001"), Money());
}

TEST(Money, KnowsWhatADoubleKeeps)
{
    const struct {
        const char* text;
        bool fits;
    } cases[] = {
        {"123456789012345", true},   {"12345678901.2345", true},   {"0.0001", true},          {"-99999999999.9999", true},
        {"1234567890123450.0", false}, {"123456789012346.1", false}, {"10999999999999989", false}, {"123456789012.34500", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(M(c.text).FitsDouble(), c.fits) << c.text;
}

// Halves go away from zero on the decimal, not to even on the binary value.
TEST(Money, RoundsAndDividesHalvesAwayFromZero)
{
    const struct {
        const char* text;
        int decimals;
        const char* shown;
    } cases[] = {
        {"0.125", 2, "0.13"}, {"1.005", 2, "1.01"},   {"2.675", 2, "2.68"},      {"-2.675", 2, "-2.68"},
        {"1234.5678", 2, "1234.57"}, {"7", 2, "7.00"}, {"9.995", 2, "10.00"},    {"-0.004", 2, "0.00"},
        {"0.12345", 4, "0.1235"},  {"1.5", 0, "2"},    {"-1.23456", -1, "-1.2346"}, {"100.5000", -1, "100.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(M(c.text), c.decimals), c.shown) << c.text;
    EXPECT_EQ(Text(*Money::FromDouble(0.125), 2), "0.13");
    EXPECT_EQ(Text(*Money::FromDouble(1.005), 2), "1.01");
    EXPECT_EQ(Text(*Money::FromDouble(2.675), 2), "2.68");
    EXPECT_EQ(Text(M("1235000").DividedBy(12)), "102916.6667");
    EXPECT_EQ(Text(M("-100").DividedBy(3)), "-33.3333");
    EXPECT_EQ(Text(M("0.0002").DividedBy(4)), "0.0001");
}
