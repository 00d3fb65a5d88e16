/*
 * Checks exact decimal numbers and the rounding built on them. Decimal is tried first on its own:
 * reading text, printing, adding, shifting, comparing and converting from and to double.
 * RoundHalfAway is then tested on chosen edge cases and on 200000 random amounts, which use
 * Decimal to turn their text into a double. Most results are compared as text, so the number of
 * decimals kept is checked along with the value.
 */
#include "platform/Decimal.h"
#include "platform/Numbers.h"

#include <cmath>
#include "tests/support/RandomAmounts.h"
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {
// A text that is refused fails the test but still yields a default number, so the remaining checks
// can run.
Decimal D(const char* text)
{
    const std::optional<Decimal> number = Decimal::Parse(QString::fromLatin1(text));
    EXPECT_TRUE(number) << text;
    return number.value_or(Decimal());
}

// minDecimals adds zeros up to that many decimals, as in 7.0000 for 4.
std::string Text(const Decimal& number, int minDecimals = 0)
{
    return number.ToText(minDecimals).toStdString();
}
}

TEST(Decimal, ReadsDigitsAsWritten)
{
    EXPECT_EQ(Text(D("1234.50")), "1234.50");
    EXPECT_EQ(D("1234.50").Decimals(), 2);
    EXPECT_EQ(D("1234.50").Digits(), 6);
    // Decimals count as digits even when they are zeros, but zeros before the point do not: 0.05
    // has two digits and 000123 has three.
    EXPECT_EQ(D("0.05").Digits(), 2);
    EXPECT_EQ(D("000123").Digits(), 3);
    EXPECT_EQ(Text(D(".25")), "0.25");
    EXPECT_EQ(Text(D("3.")), "3");
    // Zero loses its sign but keeps its decimals.
    EXPECT_EQ(Text(D("-0.000")), "0.000") << "no negative zero";
    EXPECT_FALSE(D("-0").IsNegative());
    EXPECT_EQ(Text(D("1.50000").Trimmed()), "1.5");
    EXPECT_EQ(Text(D("7").Trimmed(), 4), "7.0000");
    // Parse takes digits, one point and a leading minus. Exponents, plus signs, spaces and
    // thousands separators have to be dealt with before it is called.
    for (const char* refused : {"", "-", ".", "1.2.3", "1e3", "+5", " 5", "5-", "1,234"})
        EXPECT_FALSE(Decimal::Parse(QString::fromLatin1(refused))) << refused;
}

TEST(Decimal, SumsAndScalesExactly)
{
    EXPECT_EQ(Text(D("0.1").Plus(D("0.2"))), "0.3");
    // A sum keeps the larger number of decimals of its two numbers, also when the carry makes them
    // zeros.
    EXPECT_EQ(Text(D("999.99").Plus(D("0.01"))), "1000.00");
    EXPECT_EQ(Text(D("-5").Plus(D("3"))), "-2");
    EXPECT_EQ(Text(D("5").Plus(D("-3"))), "2");
    EXPECT_EQ(Text(D("0.3").Plus(D("-0.1")).Plus(D("-0.2"))), "0.0");
    EXPECT_EQ(Text(D("-0.5").Plus(D("0.25"))), "-0.25");
    // Far beyond a double and any fixed width.
    const std::string nines(40, '9');
    EXPECT_EQ(Text(D(nines.c_str()).Plus(D("1"))), "1" + std::string(40, '0'));
    EXPECT_EQ(Text(D("1.2345").Shifted(4)), "12345");
    // Shifting moves the point to the right and fills up with zeros: -1.5 by 4 places is -15000.
    EXPECT_EQ(Text(D("-1.5").Shifted(4)), "-15000");
    EXPECT_EQ(Text(D("0.5").Shifted(2)), "50");
    // Compares without the signs, so -9999.9999 is smaller than 10000 and 10000.0 equals -10000.
    EXPECT_EQ(D("-9999.9999").CompareMagnitude(D("10000")), -1);
    EXPECT_EQ(D("10000.0").CompareMagnitude(D("-10000")), 0);
    // Equality ignores trailing zeros but not the sign.
    EXPECT_TRUE(D("2.50") == D("2.5"));
    EXPECT_FALSE(D("2.5") == D("-2.5"));
}

TEST(Decimal, FromAndToDouble)
{
    EXPECT_EQ(Text(*Decimal::FromDouble(0.1)), "0.1") << "the shortest text, not the binary value";
    EXPECT_EQ(Text(*Decimal::FromDouble(123456789012345.0)), "123456789012345");
    EXPECT_EQ(Text(*Decimal::FromDouble(-0.0)), "0");
    // Infinity and NaN have no decimal digits, so the result is empty and must be checked before
    // use.
    EXPECT_FALSE(Decimal::FromDouble(INFINITY));
    EXPECT_FALSE(Decimal::FromDouble(NAN));
    EXPECT_EQ(D("0.1").ToDouble(), 0.1);
    EXPECT_EQ(D("123456789012345").ToDouble(), 123456789012345.0);
    // 10 to the power of 400 is beyond the largest double and becomes infinity; the tiny number
    // below it becomes zero.
    EXPECT_EQ(D(("1" + std::string(400, '0')).c_str()).ToDouble(), HUGE_VAL);
    EXPECT_EQ(D(("-0." + std::string(400, '0') + "1").c_str()).ToDouble(), 0.0);
}

namespace {
struct RoundCase {
    const char* name;
    double value;
    int decimals;
    // Compared exactly, without a tolerance. A half goes away from zero: 0.03125 to 4 decimals is
    // 0.0313, where rounding to even would give 0.0312.
    double rounded;
};

void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.name; }

class RoundHalfAwayCases : public ::testing::TestWithParam<RoundCase>
{
};
}

// The decimal the double stands for is rounded: halves go away from zero, and a large amount,
// which has no room for a fifth decimal, comes back as it was.
TEST_P(RoundHalfAwayCases, RoundsTheDecimal)
{
    const RoundCase& c = GetParam();
    // Adding a half and cutting off would turn 0.49999999999999994 into 1, since the sum itself
    // rounds up to 1.
    const double rounded = RoundHalfAway(c.value, c.decimals);
    EXPECT_EQ(rounded, c.rounded) << std::to_string(rounded);
    // Needs its own check, because -0.0 == 0.0 is true. The case -0.00001 would otherwise pass
    // with a negative zero.
    EXPECT_FALSE(std::signbit(rounded) && rounded == 0) << "no negative zero";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoundHalfAwayCases,
    ::testing::Values(RoundCase{"WholeHalf", 2.5, 0, 3}, RoundCase{"NegativeWholeHalf", -2.5, 0, -3},
                      RoundCase{"JustBelowAHalf", 0.49999999999999994, 0, 0},
                      RoundCase{"FifthDecimalHalf", 1.00005, 4, 1.0001}, RoundCase{"NegativeFifthDecimalHalf", -1.00005, 4, -1.0001},
                      RoundCase{"BinaryHalf", 0.03125, 4, 0.0313}, RoundCase{"HalfTheDoubleHidesBelow", 99.995, 2, 100},
                      RoundCase{"CarryIntoANewDigit", 9999.99995, 4, 10000}, RoundCase{"BelowAHalf", 0.12344999, 4, 0.1234},
                      RoundCase{"SmallToZero", -0.00001, 4, 0},
                      RoundCase{"FourteenWholeDigits", 12345678901234.0, 4, 12345678901234.0},
                      RoundCase{"FifteenWholeDigits", 123456789012345.0, 4, 123456789012345.0},
                      RoundCase{"FourteenDigitsAndAHalf", 12345678901234.5, 4, 12345678901234.5},
                      RoundCase{"FifteenDigitsWithTwoDecimals", 1234567890123.45, 4, 1234567890123.45},
                      RoundCase{"BeyondFifteenDigits", 12345678901234568.0, 4, 12345678901234568.0},
                      RoundCase{"Huge", 1e300, 4, 1e300}, RoundCase{"Tiny", 1e-300, 4, 0}),
    [](const ::testing::TestParamInfo<RoundCase>& param) { return std::string(param.param.name); });

// Every double nearest to a decimal of at most 15 digits and 4 decimals comes back unchanged:
// the book's rounding of what it stores never moves an amount it keeps.
TEST(Decimal, RoundingKeepsEveryAmountOfFourDecimals)
{
    // The fixed seed gives the same numbers in every run, so a failure can be repeated.
    std::mt19937_64 random(44);
    for (int i = 0; i < 200000; ++i) {
        const std::string text = RandomAmountText(random, 15, 4);
        const double value = D(text.c_str()).ToDouble();
        // Adding 0.0 turns a negative zero into a plain one. The assertion ends the test at the
        // first amount that moves and names its text.
        ASSERT_EQ(RoundHalfAway(value, 4), value + 0.0) << text;
    }
}
