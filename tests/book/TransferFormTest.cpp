/*
 * Checks the instalment rules used by the transfer form: splitting a total into a monthly amount
 * and a first payment, recognising instalment text at the end of a memo, and turning a stored
 * instalment payment into an ordinary expense when it is copied. The memo ties the three together,
 * since the text a plan produces has the same form that is later stripped from memos and from
 * copies. Each test runs a table of cases and looks only at returned values.
 */
#include "book/TransferForm.h"
#include "store/AutoStore.h"

#include <gtest/gtest.h>
#include <tuple>

TEST(InstalmentPlan, SplitsTheTotalAndAddsOneMonthsInterestToTheFirstPayment)
{
    struct Case {
        const char* name;
        double total;
        int months;
        const char* rate;
        double monthly;
        double first;
        const char* text;
    };
    // With 600,000 over 6 months at 12 percent, the share is 100,000 and one month's interest is
    // 600,000 * 12 / 1200 = 6,000, so the first payment is 106,000. A rounding remainder is not
    // moved into the first payment: three times 33,333 leaves 99,999. A rate of "0" still appears
    // in the text, while an empty or blank one is left out.
    const Case cases[] = {
        {"six months at 12", 600000, 6, "12", 100000, 106000, "(1/6개월 600,000 12%)"},
        {"half rounds away from zero", 100001, 2, "0", 50001, 50001, "(1/2개월 100,001 0%)"},
        {"thirds without a rate", 100000, 3, "", 33333, 33333, "(1/3개월 100,000)"},
        {"a blank rate is none", 1200000, 3, "  ", 400000, 400000, "(1/3개월 1,200,000)"},
        {"an interest with decimals", 500000, 5, "7", 100000, 102916.6667, "(1/5개월 500,000 7%)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const InstalmentPlan plan = MakeInstalmentPlan(c.total, c.months, QString::fromUtf8(c.rate), QStringLiteral("노트북"));
        EXPECT_EQ(plan.monthly, c.monthly);
        // The comparison is exact, so the interest has to arrive rounded to four decimals: 500,000
        // * 7 / 1200 = 2,916.666... is expected as 2,916.6667.
        EXPECT_EQ(plan.first, c.first);
        EXPECT_EQ(plan.text, QString::fromUtf8(c.text));
        EXPECT_EQ(plan.baseMemo, QStringLiteral("노트북"));
    }
}

// The program's own instalment text goes from the end of a memo, in every form it was written;
// any other text in parentheses stays.
TEST(InstalmentText, IsTakenOffTheMemoInEveryFormTheProgramWrote)
{
    // Text is removed only at the very end of the memo, with a payment number within the count, a
    // count above one and an amount in digits; so 7/6, 1/1 and an amount in words stay. What
    // follows the amount is read loosely, and stray quotes, parentheses or doubled percent signs
    // go with it.
    const struct {
        const char* memo;
        const char* without;
    } cases[] = {
        {"TV(1/6개월 600,000 12%)", "TV"},
        {"TV(1/3개월 1,200,000)", "TV"},
        {"TV(1/3개월 1,200,000 %)", "TV"},
        {"TV(2/6개월 600,000 12%)", "TV"},
        {"TV(3/3개월 30,000)", "TV"},
        {"TV(2/6개월 600,000.00 12.5%)", "TV"},
        {"TV(2/6개월 60,0000  24%%)", "TV"},
        {"TV(2/6개월 600,000 (12)%)", "TV"},
        {"할부(선물)(2/3개월 90,000 1'2%)", "할부(선물)"},
        {"(1/6개월 600,000 12%)", ""},
        {"TV (1/2 완납)", "TV (1/2 완납)"},
        {"TV(1/6개월 600,000 12%) 거실", "TV(1/6개월 600,000 12%) 거실"},
        {"TV(7/6개월 600,000 12%)", "TV(7/6개월 600,000 12%)"},
        {"TV(1/1개월 600,000)", "TV(1/1개월 600,000)"},
        {"TV(1/6개월)", "TV(1/6개월)"},
        {"TV(1/6개월 육십만원)", "TV(1/6개월 육십만원)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MemoWithoutInstalmentText(QString::fromUtf8(c.memo)).toStdString(), c.without) << c.memo;
}

// A copy of an instalment payment, the purchase itself or a payment of its series, with or
// without a rate, is one plain card expense of the amount shown; anything else is copied as stored.
TEST(CopyTransferTo, AnInstalmentPaymentBecomesOnePlainExpense)
{
    struct Case {
        const char* name;
        int type;
        int halbu;
        const char* rate;
        const char* memo;
        int copiedHalbu;
        const char* copiedRate;
        const char* copiedMemo;
    };
    // A purchase is known by its month count even when its memo was rewritten, whereas a later
    // payment has a count of 0 and is known by its memo text alone. The lump sum has neither sign
    // and so keeps its rate.
    const Case cases[] = {
        {"purchase at a rate", TransType::Expense, 6, "12", "TV(1/6개월 600,000 12%)", 0, "", "TV"},
        {"purchase without a rate", TransType::Expense, 3, "", "TV(1/3개월 1,200,000)", 0, "", "TV"},
        {"purchase with the older bare %", TransType::Expense, 3, "", "TV(1/3개월 1,200,000 %)", 0, "", "TV"},
        {"purchase with its memo rewritten", TransType::Expense, 6, "12", "거실 TV", 0, "", "거실 TV"},
        {"payment of a series at a rate", TransType::Expense, 0, "", "TV(2/6개월 600,000 12%)", 0, "", "TV"},
        {"payment of a series without a rate", TransType::Expense, 0, "", "TV(3/3개월 1,200,000)", 0, "", "TV"},
        {"lump sum by card", TransType::Expense, 0, "12", "점심 (2인)", 0, "12", "점심 (2인)"},
        {"card transfer", TransType::Transfer, 3, "", "카드대금(1/3개월 90,000)", 3, "", "카드대금(1/3개월 90,000)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _tagTransfer stored;
        std::tie(stored.key, stored.year, stored.month, stored.day) = std::make_tuple(41, 2026, 11, 3);
        std::tie(stored.type, stored.low, stored.from, stored.to, stored.ttype) = std::make_tuple(c.type, 17, 5, 8, 2);
        std::tie(stored.money, stored.fee, stored.card) = std::make_tuple(106000.0, 300.0, 1);
        std::tie(stored.halbu, stored.halburate, stored.memo) = std::make_tuple(c.halbu, QString::fromUtf8(c.rate), QString::fromUtf8(c.memo));

        const _tagTransfer copy = CopyTransferTo(stored, QDate(2026, 12, 15));
        EXPECT_EQ(std::make_tuple(copy.key, copy.year, copy.month, copy.day), std::make_tuple(-1, 2026, 12, 15));
        EXPECT_EQ(std::make_tuple(copy.type, copy.low, copy.from, copy.to, copy.ttype), std::make_tuple(c.type, 17, 5, 8, 2));
        // The amount stays that of the single payment, 106,000, and is not replaced by the total
        // named in the memo.
        EXPECT_EQ(std::make_tuple(copy.money, copy.fee, copy.card), std::make_tuple(106000.0, 300.0, 1));
        EXPECT_EQ(copy.halbu, c.copiedHalbu);
        EXPECT_EQ(copy.halburate, QString::fromUtf8(c.copiedRate));
        EXPECT_EQ(copy.memo, QString::fromUtf8(c.copiedMemo));
    }
}
