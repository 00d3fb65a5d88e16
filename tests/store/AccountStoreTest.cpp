/*
 * Exercises the store functions for account kinds and accounts against a database: naming and
 * ordering kinds, saving and reading accounts, filling pickers, linking check cards and moving
 * balances. Kinds and accounts are created through the fixture's helpers, the store function under
 * test runs, and the result is read back through the store or as raw rows, so that stored data and
 * returned data are both pinned. In-memory lists and combos stand in for widgets. Failure
 * injection makes chosen SQL statements fail to show what a broken change leaves behind, and a
 * message box recorder captures the errors the user would see.
 */
#include "store/AccountStore.h"
#include "tests/store/BookFixture.h"
#include "tests/store/MasterDataBuilders.h"
#include "tests/support/MemoryList.h"
#include "tests/support/MessageBoxRecorder.h"

using book_fixture::Rows;
using namespace master_data;

namespace {
// Puts an item's text and its data into one string, such as "name=7", so one comparison covers
// order, label and stored key together.
QStringList Entries(const MemoryCombo& combo)
{
    QStringList texts;
    for (const auto& [text, data] : combo.items)
        texts << QStringLiteral("%1=%2").arg(text).arg(data);
    return texts;
}

// Makes one multi-line string, so a mismatch prints the whole combo content instead of a list
// object.
QString Join(const QStringList& list)
{
    return list.join(QLatin1Char('\n'));
}
}

// The recorder has to exist before the calls, because the difference between the two bad indexes
// lies only in whether a message appears.
TEST(AccountTypes, NamesOfTheFiveFixedTypes)
{
    MessageBoxRecorder boxes;
    // The position in this array is the type number kept in the database, so the order matters: 3
    // is the check card and 4 the bank account, as later tests expect in stored rows and picker
    // types.
    const char* const names[] = {"수입/지출 사용안함", "일반", "신용카드", "체크카드", "통장(계좌)"};
    for (int type = 0; type < TYPE_COUNT; ++type)
        EXPECT_EQ(GetAccTypeName(type).toStdString(), names[type]);
    EXPECT_TRUE(boxes.Texts().isEmpty());
    // Both out-of-range values give an empty name, but -1 does so silently while 5, the first
    // number past the last type, also reports the failed bounds check.
    EXPECT_EQ(GetAccTypeName(-1), QString());
    EXPECT_TRUE(boxes.Texts().isEmpty());
    EXPECT_EQ(GetAccTypeName(5), QString());
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("iType >= TYPE_COUNT")});
}

TEST_F(MasterDataTest, KindsListAndComboInTheirOrder)
{
    MemoryCombo combo;
    QMap<int, QString> names;
    QMap<int, int> types;
    // With no kinds stored the fill returns false, yet it must still drop this leftover item.
    combo.AddString(QStringLiteral("old"));
    EXPECT_FALSE(FillAccTypeCombo(combo, names, types));
    EXPECT_EQ(combo.GetCount(), 0);

    // The order values 2, 0, 1 differ from the order of creation, so the expected sequence card,
    // bank, wallet can only come from the stored order. The apostrophe in O'Card would end an SQL
    // literal early if it were not quoted.
    const int wallet = Kind(QStringLiteral("지갑"), AccType::General, 2);
    const int card = Kind(QStringLiteral("O'Card"), AccType::CreditCard, 0);
    const int bank = Kind(QStringLiteral("은행통장"), AccType::BankAccount, 1);
    ASSERT_TRUE(FillAccTypeCombo(combo, names, types));
    // After the three kinds comes one blank entry whose data is -1, a value that is no kind's key.
    // The list filled below has no such row.
    EXPECT_EQ(Join(Entries(combo)).toStdString(), QStringLiteral("O'Card=%1\n은행통장=%2\n지갑=%3\n =-1").arg(card).arg(bank).arg(wallet).toStdString());
    EXPECT_EQ(combo.GetCurSel(), 0);
    EXPECT_EQ(names.value(card), QStringLiteral("O'Card"));
    EXPECT_EQ(types.value(bank), AccType::BankAccount);

    MemoryList list;
    list.InsertColumn(0, QStringLiteral("자산종류"), 0, 150);
    list.InsertColumn(1, QStringLiteral("자산코드"), 0, 150);
    ASSERT_TRUE(FillAccTypeList(list, types));
    EXPECT_EQ(list.AllRows(), (QStringList{QStringLiteral("O'Card | 신용카드"), QStringLiteral("은행통장 | 통장(계좌)"), QStringLiteral("지갑 | 일반")}));
    EXPECT_EQ(list.GetItemData(2), wallet);

    // Reordering writes each row's position; a failing statement keeps none of it.
    list.rows.move(2, 0);
    // The position in the list becomes at_order: with the last row moved to the top, the wallet
    // gets 0, the card 1 and the bank 2.
    ASSERT_TRUE(SetAccTypeOrder(list));
    EXPECT_EQ(Rows(QStringLiteral("select at_name, at_order from t_acctype order by at_order")).toStdString(), "지갑|0\nO'Card|1\n은행통장|2");
    int updates = 0;
    // Only the third update fails, so two rows have already been given new positions when the
    // error comes. Finding the old order afterwards shows that the whole reordering is one
    // transaction.
    g_db.SetFailureInjection([&](const QString& s) { return s.startsWith(QStringLiteral("update t_acctype")) && ++updates == 3; });
    list.rows.move(0, 2);
    EXPECT_FALSE(SetAccTypeOrder(list));
    // The hook refers to the local counter, so it must be removed before the test body ends.
    g_db.SetFailureInjection({});
    EXPECT_EQ(Rows(QStringLiteral("select at_name, at_order from t_acctype order by at_order")).toStdString(), "지갑|0\nO'Card|1\n은행통장|2");

    ASSERT_TRUE(UpdateAccType(card, QStringLiteral("체크'카드"), AccType::CheckCard));
    EXPECT_EQ(Rows(QStringLiteral("select at_name, at_type from t_acctype where at_key=%1").arg(card)).toStdString(), "체크'카드|3");
}

// Fills the record with quotes, fractions, a negative amount and a percent text, then compares
// field by field after a trip through the database. Quotes of both kinds must come back unchanged.
TEST_F(MasterDataTest, AccountRecordRoundTrip)
{
    const int kind = Kind(QStringLiteral("정기적금"), AccType::General);
    _tagAccount account;
    account.kind = kind;
    account.name = QStringLiteral("아이's 적금");
    account.number = QStringLiteral("123-45'6");
    account.money = 1234567.5;
    account.valuemoney = -0.25;
    account.rate = QStringLiteral("3.5%");
    account.month = QStringLiteral("24");
    account.outday = QStringLiteral("2026-01-31");
    account.money_month = 100000;
    account.money_plus = 5678.9;
    account.transday = 25;
    account.memo = QStringLiteral("메모 '따옴표' \"쌍따옴표\"");
    int key = 0;
    ASSERT_TRUE(InsertAccount(&key, account));
    // A fresh account has no linked bank account, which is reported as -1.
    EXPECT_EQ(GetCheckLink(key), -1);

    _tagAccount read;
    ASSERT_TRUE(GetAccount(key, read));
    EXPECT_EQ(read.key, key);
    EXPECT_EQ(read.kind, kind);
    EXPECT_EQ(read.name, account.name);
    EXPECT_EQ(read.number, account.number);
    EXPECT_EQ(read.money, account.money);
    EXPECT_EQ(read.valuemoney, account.valuemoney);
    EXPECT_EQ(read.rate, account.rate);
    EXPECT_EQ(read.month, account.month);
    EXPECT_EQ(read.outday, account.outday);
    EXPECT_EQ(read.money_month, account.money_month);
    EXPECT_EQ(read.money_plus, account.money_plus);
    EXPECT_EQ(read.transday, 25);
    EXPECT_EQ(read.memo, account.memo);

    read.name = QStringLiteral("새 이름");
    read.money = 10;
    // The link is set after the record was read and before it is written back. If the update also
    // wrote the link column, 77 would be lost here.
    ASSERT_TRUE(SetCheckLink(key, 77));
    ASSERT_TRUE(UpdateAccount(key, read));
    _tagAccount updated;
    ASSERT_TRUE(GetAccount(key, updated));
    EXPECT_EQ(updated.name, QStringLiteral("새 이름"));
    EXPECT_EQ(updated.money, 10.0);
    EXPECT_EQ(GetCheckLink(key), 77) << "the record never carries the link";

    // A name longer than its column is refused and the row stays as it was.
    updated.name = QString(51, QLatin1Char('x'));
    EXPECT_FALSE(UpdateAccount(key, updated));
    // The insert is refused as well; the single row found below shows that it added nothing.
    EXPECT_FALSE(InsertAccount(nullptr, updated));
    EXPECT_EQ(Rows(QStringLiteral("select a_name from t_account")), QStringLiteral("새 이름"));
    bool found = true;
    // A missing key is not a failure: the call returns true and only the flag turns false. Callers
    // that need the account have to look at the flag too.
    EXPECT_TRUE(GetAccount(key + 100, updated, &found)) << "an account that is not there was read";
    EXPECT_FALSE(found);
}

// Deleting a kind leaves its accounts in place, so the list must still show them, or their money
// would vanish from view.
TEST_F(MasterDataTest, AccountListShowsAccountsOfDeletedKinds)
{
    const int bankKind = Kind(QStringLiteral("통장"), AccType::BankAccount, 0);
    const int goneKind = Kind(QStringLiteral("없어질"), AccType::General, 1);
    const int bank = Account(bankKind, QStringLiteral("급여통장"), 1234567.5);
    const int orphan = Account(goneKind, QStringLiteral("고아"), -3000);
    ASSERT_TRUE(DeleteAccType(goneKind));

    MemoryList list;
    // Eight columns, matching the eight cells in each expected row.
    for (int c = 0; c < 8; ++c)
        list.InsertColumn(c, QString::number(c), 0, 100);
    ASSERT_TRUE(FillAccountList(list));
    // The orphan has an empty kind cell and comes before the account with a kind. Amounts carry
    // thousands separators and keep their fraction, as in 1,234,567.5.
    EXPECT_EQ(list.AllRows(), (QStringList{QStringLiteral(" | 고아 | -3,000 | 0 |  | 0 |  | 0"),
                                           QStringLiteral("통장 | 급여통장 | 1,234,567.5 | 0 |  | 0 |  | 0")}));
    EXPECT_EQ(list.GetItemData(0), orphan);
    EXPECT_EQ(list.GetItemData(1), bank);

    ASSERT_TRUE(DeleteAccount(orphan));
    ASSERT_TRUE(DeleteAccount(bank));
    // An empty account list counts as success, unlike the kind combo, whose fill returns false
    // when there are no kinds.
    EXPECT_TRUE(FillAccountList(list));
    EXPECT_EQ(list.GetItemCount(), 0);
}

// Five accounts exist but four are offered: the one whose kind takes no income or expense is left
// out, while the one whose kind was deleted stays usable.
TEST_F(MasterDataTest, PickersOfferWhatTransactionsMayUse)
{
    const int none = Kind(QStringLiteral("토지"), AccType::NoIncomeExpense, 0);
    const int card = Kind(QStringLiteral("신용카드"), AccType::CreditCard, 1);
    const int bank = Kind(QStringLiteral("은행통장"), AccType::BankAccount, 2);
    const int gone = Kind(QStringLiteral("지울것"), AccType::BankAccount, 3);
    Account(none, QStringLiteral("땅"), 100000000);
    const int visa = Account(card, QStringLiteral("카드"), -50000);
    const int salary = Account(bank, QStringLiteral("급여"), 1500000);
    const int savings = Account(bank, QStringLiteral("저축"), 0.5);
    const int orphan = Account(gone, QStringLiteral("남은"), 7);
    ASSERT_TRUE(DeleteAccType(gone));

    MemoryCombo from, to, listBox;
    QList<int> types;
    from.AddString(QStringLiteral("stale"));
    EXPECT_EQ(FillAccountCombos(&from, &to, &types, &listBox), 4);
    const QStringList expected{QStringLiteral(" > 남은 (7원)=%1").arg(orphan), QStringLiteral("신용카드 > 카드 (-50,000원)=%1").arg(visa),
                               QStringLiteral("은행통장 > 급여 (1,500,000원)=%1").arg(salary), QStringLiteral("은행통장 > 저축 (0.5원)=%1").arg(savings)};
    EXPECT_EQ(Entries(from), expected);
    EXPECT_EQ(Entries(to), expected);
    EXPECT_EQ(Entries(listBox), expected);
    // This list runs parallel to the combo entries, so an index chosen in a combo also finds its
    // type. The orphan gets 0, although its deleted kind was a bank account.
    EXPECT_EQ(types, (QList<int>{0, AccType::CreditCard, AccType::BankAccount, AccType::BankAccount}));
    // Nothing is preselected, so the user has to pick an account.
    EXPECT_EQ(from.GetCurSel(), -1);
    // Each output may be null; the call then serves just to count the usable accounts.
    EXPECT_EQ(FillAccountCombos(nullptr, nullptr, nullptr, nullptr), 4);

    // The rows behind the pickers.
    QList<AccountChoice> accounts;
    ASSERT_TRUE(ReadAccountChoices(accounts));
    QStringList read;
    for (const AccountChoice& a : accounts)
        read << QStringLiteral("%1|%2|%3|%4|%5").arg(a.key).arg(a.name, a.kindName).arg(a.money.ToText()).arg(a.type);
    // Unlike the picker labels, these rows hold the plain amount without separators or currency.
    EXPECT_EQ(read, (QStringList{QStringLiteral("%1|남은||7|0").arg(orphan), QStringLiteral("%1|카드|신용카드|-50000|2").arg(visa),
                                 QStringLiteral("%1|급여|은행통장|1500000|4").arg(salary), QStringLiteral("%1|저축|은행통장|0.5|4").arg(savings)}));

    // The bank-only picker still counts every usable account.
    MemoryCombo banks;
    EXPECT_EQ(FillBankAccountCombo(&banks), 4);
    // The orphan is missing here because its bank type went away with its kind.
    EXPECT_EQ(Entries(banks), (QStringList{expected[2], expected[3]}));

    // A failing query says so and offers nothing, and is no "no account".
    MessageBoxRecorder boxes;
    g_db.SetFailureInjection([](const QString& s) { return s.contains(QStringLiteral("left outer join")); });
    // -1 separates a failed query from a count of 0. The entries and types left from the earlier
    // fill must be gone too, so no old choice can be picked.
    EXPECT_EQ(FillAccountCombos(&from, nullptr, &types, nullptr), -1);
    EXPECT_EQ(from.GetCount(), 0);
    EXPECT_TRUE(types.isEmpty());
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Last().startsWith(QStringLiteral("Select Error :select  t_account.a_key")));
    // The list still held four rows from the successful read above, and a failed read must empty
    // it.
    EXPECT_FALSE(ReadAccountChoices(accounts));
    EXPECT_TRUE(accounts.isEmpty());
}

TEST_F(MasterDataTest, CheckLinksFollowTheirBankAccount)
{
    const int bankKind = Kind(QStringLiteral("통장"), AccType::BankAccount);
    const int checkKind = Kind(QStringLiteral("체크카드"), AccType::CheckCard);
    const int bank = Account(bankKind, QStringLiteral("통장"));
    const int other = Account(bankKind, QStringLiteral("다른 통장"));
    const int check1 = Account(checkKind, QStringLiteral("체크1"));
    const int check2 = Account(checkKind, QStringLiteral("체크2"));
    const int check3 = Account(checkKind, QStringLiteral("체크3"));
    // An invalid key, an unlinked card and an unknown account all give -1, so the result alone
    // cannot tell them apart.
    EXPECT_EQ(GetCheckLink(-1), -1);
    EXPECT_EQ(GetCheckLink(check1), -1);
    EXPECT_EQ(GetCheckLink(9999), -1);
    ASSERT_TRUE(SetCheckLink(check1, bank));
    ASSERT_TRUE(SetCheckLink(check2, bank));
    ASSERT_TRUE(SetCheckLink(check3, other));
    EXPECT_EQ(GetCheckLink(check2), bank);

    // Deleting the bank account unlinks its cards in the same change.
    ASSERT_TRUE(DeleteAccount(bank));
    EXPECT_EQ(GetCheckLink(check1), -1);
    EXPECT_EQ(GetCheckLink(check2), -1);
    EXPECT_EQ(GetCheckLink(check3), other);
    // Makes the unlinking statement fail. The bank account must then survive and its card must
    // stay linked, since a half-done deletion would leave one without the other.
    g_db.SetFailureInjection([](const QString& s) { return s.contains(QStringLiteral("a_check=-1")); });
    EXPECT_FALSE(DeleteAccount(other));
    g_db.SetFailureInjection({});
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_account where a_key=%1").arg(other)), QStringLiteral("1"));
    EXPECT_EQ(GetCheckLink(check3), other);
}

TEST_F(MasterDataTest, BalanceMovesAndTheirChecks)
{
    MessageBoxRecorder boxes;
    const int cardKind = Kind(QStringLiteral("카드"), AccType::CreditCard);
    const int bankKind = Kind(QStringLiteral("통장"), AccType::BankAccount);
    const int card = Account(cardKind, QStringLiteral("카드"), 0);
    const int bank = Account(bankKind, QStringLiteral("통장"), 1000);
    // 1000 - 250.25 = 749.75, and the valuation column stays 0.
    ASSERT_TRUE(AddAccountMoney(bank, *Money::Parse(u"-250.25")));
    EXPECT_EQ(Rows(QStringLiteral("select a_money, a_valuemoney from t_account where a_key=%1").arg(bank)), QStringLiteral("749.75|0"));
    EXPECT_FALSE(HasValuation(bank));
    // Here both columns move by the same amount: 749.75 + 0.5 = 750.25, and 0 + 0.5 = 0.5.
    ASSERT_TRUE(AddAccountMoneyAndValue(bank, *Money::Parse(u"0.5")));
    EXPECT_EQ(Rows(QStringLiteral("select a_money, a_valuemoney from t_account where a_key=%1").arg(bank)), QStringLiteral("750.25|0.5"));
    EXPECT_TRUE(HasValuation(bank));
    ASSERT_TRUE(AddAccountMoneyAndValue(bank, *Money::Parse(u"-3.5")));
    // The valuation is now 0.5 - 3.5 = -3. A negative one still counts; what matters is that it is
    // not zero.
    EXPECT_TRUE(HasValuation(bank));

    EXPECT_TRUE(IsCreditCardAccount(card));
    EXPECT_FALSE(IsCreditCardAccount(bank));
    EXPECT_FALSE(IsCreditCardAccount(-1));
    ASSERT_TRUE(DeleteAccType(cardKind));
    EXPECT_FALSE(IsCreditCardAccount(card)) << "an account without a kind is no credit card";
    EXPECT_TRUE(boxes.Texts().isEmpty());

    // Unlike -1 or an account whose kind is gone, a key without a row is reported to the user, and
    // the answer is still false.
    EXPECT_FALSE(IsCreditCardAccount(9999));
    EXPECT_FALSE(HasValuation(9999));
    EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("Error 3"), QStringLiteral("Account_Insert")}));
}
