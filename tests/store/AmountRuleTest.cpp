/*
 * Pins KeepsAmount from two sides. A table of hand-picked amounts fixes where the rule says yes
 * and where it says no. A seeded random sweep then uses KeepsAmount as its filter and sends each
 * accepted amount through the conversions, comparing results exactly and not within a tolerance.
 * The sweep skips refused amounts, so only the table checks refusals.
 */
#include "platform/Decimal.h"
#include "platform/Numbers.h"
#include "store/DataHelpers.h"
#include "store/DbText.h"
#include "store/PackedText.h"
#include "store/tagTransfer.h"

#include "tests/support/RandomAmounts.h"
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {
struct RuleCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters and digits.
    const char* name;
    const char* amount;
    bool kept;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RuleCase; without it a failure would print the struct's raw bytes.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class AmountRule : public ::testing::TestWithParam<RuleCase>
{
};
}

// What the book keeps: 15 digits, 4 decimals, and a double that writes back as the same digits.
TEST_P(AmountRule, KeepsWhatReadsBackTheSame)
{
    const RuleCase& c = GetParam();
    const std::optional<Decimal> amount = MoneyStrToDecimal(QString::fromLatin1(c.amount));
    // Amounts the rule refuses must still parse: the refusal has to come from KeepsAmount, and an
    // empty optional must not be dereferenced below.
    ASSERT_TRUE(amount);
    EXPECT_EQ(KeepsAmount(*amount), c.kept);
}

// The PastTwoTo33 rows lie above 8,589,934,592, where neighbouring doubles are 2^-19, about
// 0.0000019, apart. The sixth decimal of such a double can be off, yet 12,345,678,901.2345 must
// still be kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, AmountRule,
    ::testing::Values(RuleCase{"Zero", "0", true}, RuleCase{"Won", "1,500", true}, RuleCase{"Negative", "-200.5", true},
                      RuleCase{"FourteenWholeDigits", "12,345,678,901,234", true},
                      RuleCase{"FifteenWholeDigits", "123,456,789,012,345", true},
                      RuleCase{"LargestOfFifteen", "-999,999,999,999,999", true},
                      RuleCase{"SixteenWholeDigits", "1,234,567,890,123,456", false},
                      RuleCase{"SeventeenWholeDigits", "12,345,678,901,234,567", false},
                      RuleCase{"LeadingZerosAreNoDigits", "000,000,123,456,789,012,345", true},
                      RuleCase{"FourDecimals", "0.1234", true}, RuleCase{"FiveDecimals", "0.12345", false},
                      RuleCase{"SixDecimals", "0.123456", false}, RuleCase{"SevenDecimals", "1.1234567", false},
                      RuleCase{"ZerosEndingTheFraction", "2.5000000", true},
                      RuleCase{"FifteenDigitsWithFourDecimals", "12,345,678,901.1234", true},
                      RuleCase{"FifteenWithFourDecimalsPastTwoTo33", "12,345,678,901.2345", true},
                      RuleCase{"FourteenWithADecimalPastTwoTo33", "1,234,567,890,123.4", true},
                      RuleCase{"FourteenWithAHalf", "1,234,567,890,123.5", true},
                      RuleCase{"FifteenWithAHalf", "12,345,678,901,234.5", true},
                      RuleCase{"FifteenWithFourNines", "99,999,999,999.9999", true}, RuleCase{"SixteenWithADecimal", "123,456,789,012,345.1", false}),
    [](const ::testing::TestParamInfo<RuleCase>& param) { return std::string(param.param.name); });

// Every amount the rule keeps comes back as the same double and the same digits from each text
// the book writes it in: the currency rounding, the stored text, the six-decimal SQL and packed
// texts, and the amount edit's form.
TEST(AmountRule, KeptAmountsReadBackFromEveryText)
{
    // The fixed seed repeats the same engine output on each run, so a failing amount can be
    // reproduced.
    std::mt19937_64 random(44);
    int kept = 0;
    for (int i = 0; i < 100000; ++i) {
        const std::string text = RandomAmountText(random, 17, 7);
        const Decimal amount = *Decimal::Parse(QString::fromLatin1(text.c_str()));
        if (!KeepsAmount(amount))
            continue;
        ++kept;
        SCOPED_TRACE(text);
        const double value = amount.ToDouble();
        // A double does not remember how many decimals were written, 2.50 and 2.5 being the same
        // value, so the expected digits come from the trimmed amount.
        const QString digitsText = amount.Trimmed().ToText();
        ASSERT_EQ(RoundMoney(value), value + 0.0);
        ASSERT_EQ(MoneyText(value), amount.IsZero() ? QStringLiteral("0") : digitsText);
        ASSERT_EQ(MoneyStrToDouble(DoubleToStr(value)), value);
        ASSERT_EQ(MoneyStrToDouble(FormatMoney(value, true)), value);
        ASSERT_EQ(*MoneyStrToDecimal(FormatMoney(value, true)), amount);
        // -1 marks an amount the template leaves to the form.
        if (value == -1)
            continue;
        _tagTransfer transfer;
        transfer.money = value;
        _tagTransfer unpacked;
        ASSERT_TRUE(UnpackTransText(PackTransText(QStringLiteral("t"), transfer), unpacked));
        ASSERT_EQ(unpacked.money, value);
    }
    // Without this floor of a tenth of the samples, a rule that refused everything would pass, as
    // the loop would compare nothing.
    EXPECT_GT(kept, 10000) << "the sample holds amounts the book keeps";
}
