#include "book/TransferForm.h"

#include <gtest/gtest.h>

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
    const Case cases[] = {
        {"six months at 12", 600000, 6, "12", 100000, 106000, "(1/6개월 600,000 12%)"},
        {"half rounds away from zero", 100001, 2, "0", 50001, 50001, "(1/2개월 100,001 0%)"},
        {"thirds", 100000, 3, "", 33333, 33333, "(1/3개월 100,000 %)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const InstalmentPlan plan = MakeInstalmentPlan(c.total, c.months, QString::fromUtf8(c.rate), QStringLiteral("노트북"));
        EXPECT_EQ(plan.monthly, c.monthly);
        EXPECT_EQ(plan.first, c.first);
        EXPECT_EQ(plan.text, QString::fromUtf8(c.text));
        EXPECT_EQ(plan.baseMemo, QStringLiteral("노트북"));
    }
}
