/*
 * Runs three account rules through small case tables: the kind name proposed for an account type,
 * whether a changed balance calls for a question, and the row selected after a delete, each
 * failure printing the inputs of its case.
 */
#include "manage/rules/AccountRules.h"
#include "store/AccountStore.h"

#include <gtest/gtest.h>

TEST(AccountRules, KindNameProposedForCardAndBankTypesOnly)
{
    struct Case {
        int type;
        const char* expected;
    };
    for (const Case c : {Case{AccType::NoIncomeExpense, "내 자산"}, Case{AccType::General, "내 자산"}, Case{AccType::CreditCard, "신용카드"},
                         Case{AccType::CheckCard, "체크카드"}, Case{AccType::BankAccount, "통장(계좌)"}, Case{-1, "내 자산"}})
        EXPECT_EQ(ProposedKindName(c.type, QStringLiteral("내 자산")), QString::fromUtf8(c.expected)) << c.type;
}

TEST(AccountRules, BalanceQuestionOnlyForAReadBalanceThatChanged)
{
    struct Case {
        bool read;
        double stored;
        double form;
        bool asks;
    };
    // The comparison works to four decimals: 0.1234 against 0.12341 counts as unchanged, 0.1235 as
    // changed. A balance that was not read never asks, even with 1500000 stored and 0 in the form.
    for (const Case c : {Case{true, 1500000, 1500000, false}, Case{true, 1500000, 1500001, true}, Case{true, -200.5, -200.5, false},
                         Case{true, 0.1234, 0.12341, false}, Case{true, 0.1234, 0.1235, true}, Case{false, 1500000, 0, false},
                         // Ten-thousandths of these overflow 64 bits: the change is still seen.
                         Case{true, 999999999999999, 999999999999998, true}, Case{true, 999999999999999, 999999999999999, false}})
        EXPECT_EQ(AsksBalanceChange(c.read, c.stored, c.form), c.asks) << c.read << ' ' << c.stored << ' ' << c.form;
}

TEST(AccountRules, RowAfterDeleteIsTheOneThatTookItsPlaceOrTheNewLast)
{
    struct Case {
        int deleted;
        int left;
        int selected;
    };
    // With 3 rows left the last index is 2, so deleting row 3 selects row 2; an emptied list gives
    // -1.
    for (const Case c : {Case{1, 3, 1}, Case{2, 3, 2}, Case{3, 3, 2}, Case{0, 1, 0}, Case{1, 1, 0}, Case{0, 0, -1}})
        EXPECT_EQ(RowAfterDelete(c.deleted, c.left), c.selected) << c.deleted << " of " << c.left + 1;
}
