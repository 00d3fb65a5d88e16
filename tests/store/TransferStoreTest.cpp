/*
 * Checks that booking, editing and deleting transactions moves balances and valuations by the
 * right amounts, and that a write which fails leaves rows, balances and listeners alone. The first
 * fixture compares the accounts with balance changes written out by hand. The second keeps a
 * ledger of its own beside the book and works out the balances from the live rows. An insert fills
 * in the key of a booking, and edits and deletes need that key. A frame object counts the
 * announcements of changes and a hook collects memos for the completion index; the first fixture
 * detaches both in TearDown.
 */
#include "platform/COption.h"
#include "platform/Messages.h"
#include "store/AccountStore.h"
#include "store/BookErrors.h"
#include "store/CTransactionGuard.h"
#include "store/QueryRunners.h"
#include "store/TransferNames.h"
#include "store/TransferStore.h"
#include "tests/store/MasterDataBuilders.h"
#include "tests/support/DataChangedCounter.h"
#include "tests/support/MessageBoxRecorder.h"

#include <array>
#include <functional>
#include <map>

using book_fixture::Rows;

namespace {
// The accounts of the ledger tests, one of each kind of account a transaction may use.
enum Acct { Cash, Credit, CheckLinked, CheckUnlinked, Bank, Valued, AcctCount };

// Balance and valuation of one account. The defaulted comparison is exact, so two sets of balances
// are equal when no figure differs at all.
struct Held {
    double money = 0;
    double value = 0;
    bool operator==(const Held&) const = default;
};
using Balances = std::array<Held, AcctCount>;

class TransferStore : public MasterDataTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the kinds and accounts below are written to its
        // book.
        MasterDataTest::SetUp();
        using namespace master_data;
        const int general = Kind(QStringLiteral("현금"), AccType::General);
        const int credit = Kind(QStringLiteral("신용카드"), AccType::CreditCard);
        const int check = Kind(QStringLiteral("체크카드"), AccType::CheckCard);
        const int bank = Kind(QStringLiteral("통장"), AccType::BankAccount);
        acct[Cash] = Account(general, QStringLiteral("지갑"), 100000);
        acct[Credit] = Account(credit, QStringLiteral("O'카드"));
        acct[CheckLinked] = Account(check, QStringLiteral("연결 체크"));
        acct[CheckUnlinked] = Account(check, QStringLiteral("단독 체크"));
        acct[Bank] = Account(bank, QStringLiteral("월급통장"), 500000);
        acct[Valued] = Account(general, QStringLiteral("펀드"), 200000);
        // The two check cards share a kind and differ in this link, so using both shows what the
        // link does to a booking.
        ASSERT_TRUE(SetCheckLink(acct[CheckLinked], acct[Bank]));
        // A valuation other than 0 is what makes bookings on this account move a_valuemoney along
        // with a_money.
        ASSERT_TRUE(ExecuteSQL(QStringLiteral("update t_account set a_valuemoney=300000 where a_key=?"), {acct[Valued]}));
        SetMainFrameObject(&frame);
    }
    void TearDown() override
    {
        // The frame and the hook belong to this fixture object, and the hook may hold a pointer to
        // it. Both are detached before the object goes, or a later booking could call into a test
        // that has ended.
        SetMainFrameObject(nullptr);
        TransferStoreHooks::feedItemIndex = {};
        MasterDataTest::TearDown();
    }

    Balances Read() const
    {
        Balances balances;
        for (int i = 0; i < AcctCount; ++i) {
            QStringList row;
            EXPECT_TRUE(SelectRow(QStringLiteral("select a_money, a_valuemoney from t_account where a_key=?"), {acct[i]}, row, 2));
            balances[i] = {row.value(0).toDouble(), row.value(1).toDouble()};
        }
        return balances;
    }

    // Builds a booking that is not stored yet: the key stays unset until an insert fills it in.
    // The category is left at its default too, which a later test reads back as -1.
    _tagTransfer Make(int type, double money, Acct from, Acct to, double fee = 0) const
    {
        _tagTransfer t;
        t.year = 2024;
        t.month = 3;
        t.day = 15;
        t.type = type;
        // The usual attribute for each type: 0 for income, 2 for a plain expense, 5 for a plain
        // transfer.
        t.ttype = type == TransType::Income ? 0 : type == TransType::Expense ? 2 : 5;
        t.money = money;
        t.fee = fee;
        // AcctCount, used below under the name None, lies past the end of acct, so it has to
        // become -1 before it could serve as an index.
        t.from = from == AcctCount ? -1 : acct[from];
        t.to = to == AcctCount ? -1 : acct[to];
        t.memo = QStringLiteral("메모");
        return t;
    }

    int TransferRows() const { return Rows(QStringLiteral("select count(*) from t_transfer")).toInt(); }

    // From now on fed lists what the completion index learns, as "minor key:memo".
    void RecordFeeds()
    {
        TransferStoreHooks::feedItemIndex = [this](int, int minorKey, const QString& memo) { fed << QStringLiteral("%1:%2").arg(minorKey).arg(memo); };
    }

    std::array<int, AcctCount> acct{};
    DataChangedCounter frame;
    QStringList fed;
};

constexpr Acct None = AcctCount;

// Text for failure messages. It cuts the amounts to whole numbers, so two sets that differ by a
// fraction can print alike although the comparison failed.
std::string Describe(const Balances& b)
{
    std::string text;
    for (const Held& m : b)
        text += std::to_string(static_cast<long long>(m.money)) + "/" + std::to_string(static_cast<long long>(m.value)) + " ";
    return text;
}
}

TEST(TransferNames, ShortNamesOfTypesAndAttributes)
{
    const char* const types[] = {"수입", "지출", "이체", "NULL", "NULL"};
    const int typeCodes[] = {0, 1, 2, 3, -1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(TypeName(typeCodes[i]).toStdString(), types[i]);
    const char* const attributes[] = {"수입", "투자수입", "지출", "실수지출", "1회성지출", "이체", "투자이체", "고정지출", "저축/투자", "NULL"};
    for (int code = 0; code < 10; ++code)
        EXPECT_EQ(TTypeName(code).toStdString(), attributes[code]);
    EXPECT_EQ(TTypeName(-1), QStringLiteral("NULL"));
}

// Books, edits and deletes on every kind of account; after each step every balance and
// valuation is what the rules say, and at the end everything is as it was.
TEST_F(TransferStore, BalancesFollowEveryBookingEditAndDelete)
{
    // Holds the bookings by a readable name, so that a later step can edit or delete what an
    // earlier one stored.
    std::map<std::string, _tagTransfer> booked;
    // The step runs later than it is built, so it owns a copy of the booking. It is mutable
    // because the insert writes the new key into that copy, which then goes into the map for the
    // steps that follow.
    auto insert = [&](const std::string& id, _tagTransfer t) {
        return [this, &booked, id, t]() mutable {
            const bool ok = InsertTransfer(t);
            booked[id] = t;
            return ok;
        };
    };
    // Changes the booking in the map itself, so edits build on one another: cash out gets new
    // accounts first, then another payer and a fee, then another amount.
    auto edit = [&](const std::string& id, std::function<void(_tagTransfer&)> change) {
        return [&booked, id, change] {
            _tagTransfer& t = booked.at(id);
            change(t);
            return UpdateTransfer(t);
        };
    };
    auto remove = [&](const std::string& id) { return [&booked, id] { return DeleteTransfer(booked.at(id).key); }; };

    // What one step adds to an account, measured from the state after the step before and not from
    // the start.
    struct Change {
        Acct account;
        double money;
        double value;
    };
    struct Step {
        const char* name;
        std::function<bool()> run;
        std::vector<Change> changes;
    };
    // The order is part of the test, since later steps edit or delete earlier bookings. An edit
    // takes back the old booking and makes the new one: for saving the bank gets 50,500 back and
    // pays 40,000, which is +10,500. In the last edit of cash out the payer gets 7,300 back and
    // pays 8,000, which is the 300 - 1000 in the table.
    const Step steps[] = {
        {"income on a plain account", insert("salary", Make(TransType::Income, 30000, None, Cash)), {{Cash, 30000, 0}}},
        {"income on a linked check card goes to its bank", insert("refund", Make(TransType::Income, 20000, None, CheckLinked)), {{Bank, 20000, 0}}},
        {"income on an unlinked check card stays there", insert("gift", Make(TransType::Income, 15000, None, CheckUnlinked)), {{CheckUnlinked, 15000, 0}}},
        {"expense on a credit card", insert("dinner", Make(TransType::Expense, 10000, Credit, None)), {{Credit, -10000, 0}}},
        {"expense on a linked check card is paid by its bank", insert("coffee", Make(TransType::Expense, 10000, CheckLinked, None)), {{Bank, -10000, 0}}},
        {"expense with fee on a valued account moves the valuation", insert("fund fee", Make(TransType::Expense, 5000, Valued, None, 100)),
         {{Valued, -5100, -5100}}},
        {"transfer with fee from a bank to a valued account", insert("saving", Make(TransType::Transfer, 50000, Bank, Valued, 500)),
         {{Bank, -50500, 0}, {Valued, 50000, 50000}}},
        {"transfer from a linked check card is never redirected", insert("cash out", Make(TransType::Transfer, 7000, CheckLinked, Cash)),
         {{CheckLinked, -7000, 0}, {Cash, 7000, 0}}},
        {"expense edited on the same account", edit("dinner", [](_tagTransfer& t) { t.money = 12000; }), {{Credit, -2000, 0}}},
        {"expense moved to another account", edit("coffee", [this](_tagTransfer& t) { t.from = acct[CheckUnlinked]; t.money = 12000; }),
         {{Bank, 10000, 0}, {CheckUnlinked, -12000, 0}}},
        {"income moved onto a linked check card", edit("salary", [this](_tagTransfer& t) { t.to = acct[CheckLinked]; }),
         {{Cash, -30000, 0}, {Bank, 30000, 0}}},
        {"transfer: only the receiving account changed", edit("saving", [this](_tagTransfer& t) { t.to = acct[Cash]; t.money = 40000; t.fee = 0; }),
         {{Bank, 10500, 0}, {Valued, -50000, -50000}, {Cash, 40000, 0}}},
        {"transfer: both accounts changed", edit("cash out", [this](_tagTransfer& t) { t.from = acct[Bank]; t.to = acct[Valued]; }),
         {{CheckLinked, 7000, 0}, {Cash, -7000, 0}, {Bank, -7000, 0}, {Valued, 7000, 7000}}},
        {"transfer: only the paying account changed", edit("cash out", [this](_tagTransfer& t) { t.from = acct[Cash]; t.fee = 300; }),
         {{Bank, 7000, 0}, {Cash, -7300, 0}}},
        {"transfer: neither account changed", edit("cash out", [](_tagTransfer& t) { t.money = 8000; t.fee = 0; }),
         {{Cash, 300 - 1000, 0}, {Valued, 1000, 1000}}},
        {"delete an expense on a valued account", remove("fund fee"), {{Valued, 5100, 5100}}},
        {"delete an expense of a check card booked elsewhere", remove("coffee"), {{CheckUnlinked, 12000, 0}}},
        {"delete an income on a linked check card", remove("refund"), {{Bank, -20000, 0}}},
        {"delete a transfer", remove("saving"), {{Bank, 40000, 0}, {Cash, -40000, 0}}},
        {"delete the rest", [&] { return remove("salary")() && remove("gift")() && remove("dinner")() && remove("cash out")(); },
         {{Bank, -30000, 0}, {CheckUnlinked, -15000, 0}, {Credit, 12000, 0}, {Cash, 8000, 0}, {Valued, -8000, -8000}}},
    };

    const Balances start = Read();
    Balances expected = start;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(step.run());
        for (const Change& c : step.changes) {
            // The expected figures are carried from step to step, so a wrong move shows at the
            // step that made it, under the name given to the trace.
            expected[c.account].money += c.money;
            expected[c.account].value += c.value;
        }
        const Balances now = Read();
        EXPECT_EQ(now, expected) << "now:      " << Describe(now) << "\nexpected: " << Describe(expected);
        // At least one announcement and not exactly one, because the last step runs four deletes.
        EXPECT_GE(frame.Take(), 1);
    }
    // This also checks the table: the changes in it must cancel out once all the bookings are
    // gone.
    EXPECT_EQ(expected, start);
    EXPECT_EQ(TransferRows(), 0);
}

// Amounts of 14 and 15 whole digits and of four decimals are booked, stored and read back as
// given, and so are the balances they move; the book's rounding to four decimals once moved
// 123456789012345 to 123456789012345.015625.
TEST_F(TransferStore, LargeAndFineAmountsAreStoredAsGiven)
{
    for (const char* text : {"12345678901234", "123456789012345", "-99999999999999", "0.1234", "1234567890.1234", "99999999999.5"}) {
        SCOPED_TRACE(text);
        // The text is the measure: the same digits must come back from the stored column, without
        // an exponent or a residue from binary fractions.
        const double money = QString::fromLatin1(text).toDouble();
        _tagTransfer booked = Make(TransType::Income, money, None, Cash, 0);
        ASSERT_TRUE(InsertTransfer(booked));
        _tagTransfer read;
        ASSERT_TRUE(GetTransfer(booked.key, read));
        EXPECT_EQ(read.money, money);
        EXPECT_EQ(Rows(QStringLiteral("select t_money from t_transfer where t_key=%1").arg(booked.key)), QString::fromLatin1(text));
        // Adding the 100,000 of the wallet keeps all these balances within 15 digits:
        // 123,456,789,012,345 becomes 123,456,789,112,345. The booking is therefore accepted and
        // the balance can be compared exactly.
        EXPECT_EQ(Read()[Cash].money, 100000 + money);
        ASSERT_TRUE(DeleteTransfer(booked.key));
        EXPECT_EQ(Read()[Cash].money, 100000);
    }
}

// A balance moves exactly. A booking, edit or delete that would leave a balance of more than the
// 15 digits the book keeps exactly is refused whole, with that cause, and changes nothing: three
// incomes of 4,294,967,296.0001 beside a 15-digit one leave no residue once it is deleted.
TEST_F(TransferStore, BalancesTheBookCannotKeepAreRefused)
{
    // Takes all columns of both tables as text, so that a refused write is caught if it alters
    // anything at all.
    const auto book = [&] { return Rows(QStringLiteral("select * from t_account")) + Rows(QStringLiteral("select * from t_transfer")); };
    const auto balance = [&](Acct account) { return Rows(QStringLiteral("select a_money from t_account where a_key=%1").arg(acct[account])); };
    // Runs a write that has to be refused. The announcement counter is emptied first so that the 0
    // at the end speaks for this write, and the cause is read right after the failure, before
    // another statement runs on g_db.
    const auto refused = [&](const char* name, const std::function<bool()>& write) {
        SCOPED_TRACE(name);
        const QString before = book();
        frame.Take();
        EXPECT_FALSE(write());
        EXPECT_EQ(BookFailureCause(g_db), BalanceLimitText());
        EXPECT_EQ(book(), before);
        EXPECT_EQ(frame.Take(), 0);
    };

    // The balance already has 15 digits. Adding 1.1 would give 123,456,789,012,346.1, which needs
    // 16.
    ASSERT_TRUE(ExecuteSQL(QStringLiteral("update t_account set a_money=123456789012345 where a_key=?"), {acct[Cash]}));
    _tagTransfer small = Make(TransType::Income, 1.1, None, Cash);
    refused("1.1 onto 123,456,789,012,345", [&] { return InsertTransfer(small); });
    EXPECT_EQ(balance(Cash), QStringLiteral("123456789012345"));

    _tagTransfer large = Make(TransType::Income, 100000000000000, None, Bank);
    ASSERT_TRUE(InsertTransfer(large));
    EXPECT_EQ(balance(Bank), QStringLiteral("100000000500000"));
    // Each of these fits by itself, but beside the large income the balance would be
    // 100,004,295,467,296.0001 with 19 digits. The same three objects are booked later, so that
    // their keys are at hand for the deletes.
    QList<_tagTransfer> fine(3, Make(TransType::Income, 4294967296.0001, None, Bank));
    for (_tagTransfer& income : fine)
        refused("4,294,967,296.0001 beside a 15-digit income", [&] { return InsertTransfer(income); });
    ASSERT_TRUE(DeleteTransfer(large.key));
    EXPECT_EQ(balance(Bank), QStringLiteral("500000"));
    for (_tagTransfer& income : fine)
        ASSERT_TRUE(InsertTransfer(income));
    // 3 x 4,294,967,296.0001 + 500,000 = 12,885,401,888.0003, which is 11 + 4 = 15 digits and just
    // fits.
    EXPECT_EQ(balance(Bank), QStringLiteral("12885401888.0003"));
    refused("a 15-digit income beside three of 4,294,967,296.0001", [&] { return InsertTransfer(large); });
    _tagTransfer edited = fine[0];
    // The new amount has 15 digits and would pass alone. The balance is what fails:
    // 12,885,401,888.0003 - 4,294,967,296.0001 + 99,999,999,999.9999 = 108,590,434,592.0001, which
    // has 16 digits.
    edited.money = 99999999999.9999;
    refused("an edit", [&] { return UpdateTransfer(edited); });
    for (const _tagTransfer& income : fine)
        ASSERT_TRUE(DeleteTransfer(income.key));
    EXPECT_EQ(balance(Bank), QStringLiteral("500000"));

    // A balance the person set by hand since: taking back 0.05 would leave 99,999,999,999,999.95.
    _tagTransfer cents = Make(TransType::Income, 0.05, None, Valued);
    ASSERT_TRUE(InsertTransfer(cents));
    // With a_money at 0 the balance could take the 0.05 back, so the refusal comes from the
    // valuation and shows that the limit holds for it as well.
    ASSERT_TRUE(ExecuteSQL(QStringLiteral("update t_account set a_money=0, a_valuemoney=100000000000000 where a_key=?"), {acct[Valued]}));
    refused("a delete taking back a valuation", [&] { return DeleteTransfer(cents.key); });

    // An edit moves the balance by the exact difference, here of more digits than a double keeps.
    _tagTransfer income = Make(TransType::Income, 12345678901234.5, None, Credit);
    ASSERT_TRUE(InsertTransfer(income));
    // The difference is -12,345,678,901,234.4999 with 18 digits. Worked out as a double it would
    // be rounded, and the balance would not end at 0.0001.
    income.money = 0.0001;
    ASSERT_TRUE(UpdateTransfer(income));
    EXPECT_EQ(balance(Credit), QStringLiteral("0.0001"));
}

TEST_F(TransferStore, RowsKeepTheChosenAccountsAndTheMemoExactly)
{
    _tagTransfer expense = Make(TransType::Expense, 10000, CheckLinked, None);
    expense.memo = QStringLiteral("엄마's 카페 '); drop table t_account; --");
    expense.low = 12;
    expense.halbu = -1;
    expense.card = 1;  // recomputed for an expense: a check card is no credit card
    // A copy from before the insert, since the call may write to its argument. The key and the
    // card flag change, while the memo has to stay.
    const _tagTransfer before = expense;
    ASSERT_TRUE(InsertTransfer(expense));
    EXPECT_GT(expense.key, 0);
    EXPECT_EQ(expense.memo, before.memo);
    EXPECT_EQ(expense.card, 0);
    // The row names the check card itself although the linked bank pays, so the person's choice is
    // kept in t_from and the redirection touches the balances alone.
    EXPECT_EQ(Rows(QStringLiteral("select t_from, t_to, t_card from t_transfer where t_key=%1").arg(expense.key)).toStdString(),
              QStringLiteral("%1|-1|F").arg(acct[CheckLinked]).toStdString());

    _tagTransfer card = Make(TransType::Expense, 36000, Credit, None);
    card.halbu = 3;
    card.halburate = QStringLiteral("12'5");
    ASSERT_TRUE(InsertTransfer(card));
    EXPECT_EQ(card.card, 1);

    _tagTransfer read;
    // Values that the row does not have, to show that the read overwrites them.
    read.key = 99;
    read.card = 7;
    bool found = false;
    ASSERT_TRUE(GetTransfer(card.key, read, &found));
    EXPECT_TRUE(found);
    EXPECT_EQ(read.key, card.key);
    EXPECT_EQ(read.card, 1) << "a copy of the row keeps its card flag";
    EXPECT_EQ(std::tie(read.year, read.month, read.day), std::make_tuple(2024, 3, 15));
    EXPECT_EQ(std::tie(read.low, read.from, read.to, read.type, read.ttype, read.halbu), std::make_tuple(-1, acct[Credit], -1, 1, 2, 3));
    EXPECT_EQ(read.money, 36000);
    EXPECT_EQ(read.fee, 0);
    EXPECT_EQ(read.memo, QStringLiteral("메모"));
    EXPECT_EQ(read.halburate, QStringLiteral("12'5"));
    ASSERT_TRUE(GetTransfer(expense.key, read));
    EXPECT_EQ(read.memo, before.memo);
    EXPECT_EQ(read.card, 0);

    // A row without an instalment rate or memo reads them as empty.
    ASSERT_TRUE(ExecuteSQL(QStringLiteral("update t_transfer set t_memo=null, t_halburate=null where t_key=?"), {card.key}));
    ASSERT_TRUE(GetTransfer(card.key, read));
    EXPECT_TRUE(read.memo.isEmpty());
    EXPECT_TRUE(read.halburate.isEmpty());
}

TEST_F(TransferStore, MissingAccountsAndKeysChangeNoBalance)
{
    const Balances start = Read();
    // An income without a receiving account is stored and announced, but reported false.
    _tagTransfer income = Make(TransType::Income, 5000, None, None);
    // False does not mean that nothing was stored here: the row has a key, it is counted and the
    // frame has heard of it. A caller that simply tries again would book it twice.
    EXPECT_FALSE(InsertTransfer(income));
    EXPECT_GT(income.key, 0);
    EXPECT_EQ(TransferRows(), 1);
    EXPECT_EQ(frame.Take(), 1);
    EXPECT_EQ(Read(), start);

    // A transfer without a receiving account still charges the paying one.
    _tagTransfer transfer = Make(TransType::Transfer, 1000, Cash, None, 10);
    EXPECT_FALSE(InsertTransfer(transfer));
    Balances expected = start;
    // The payer bears the amount and the fee: 1,000 + 10 = 1,010.
    expected[Cash].money -= 1010;
    EXPECT_EQ(Read(), expected);

    // Type 3 is none of the three known types. The row is stored, but no balance moves although
    // both accounts exist.
    _tagTransfer odd = Make(3, 1000, Cash, Bank);
    EXPECT_FALSE(InsertTransfer(odd));
    EXPECT_EQ(TransferRows(), 3);
    EXPECT_EQ(Read(), expected);
    EXPECT_FALSE(DeleteTransfer(odd.key));  // an unknown type deletes nothing
    EXPECT_EQ(TransferRows(), 3);

    // Deleting a booking without accounts removes it and moves nothing.
    EXPECT_TRUE(DeleteTransfer(income.key));
    EXPECT_EQ(Read(), expected);

    // A key well past the last one handed out, so that no row can have it.
    const int missing = transfer.key + 100;
    _tagTransfer ghost = Make(TransType::Expense, 1000, Cash, None);
    ghost.key = missing;
    frame.Take();
    EXPECT_FALSE(UpdateTransfer(ghost));
    EXPECT_FALSE(DeleteTransfer(missing));
    _tagTransfer untouched = ghost;
    bool found = true;
    // As the query itself worked, the result is true. The found flag alone says that there is no
    // such row, and the output keeps its old contents.
    EXPECT_TRUE(GetTransfer(missing, untouched, &found));
    EXPECT_FALSE(found);
    EXPECT_EQ(untouched.memo, ghost.memo);
    EXPECT_EQ(untouched.money, ghost.money);
    EXPECT_EQ(Read(), expected);
    // The rows left are the transfer and the one of unknown type; the income was deleted above.
    EXPECT_EQ(TransferRows(), 2);
    EXPECT_EQ(frame.Take(), 0);
}

// An account that cannot be read is a failed statement, not a gone account: nothing is stored and
// the caller names the book's trouble instead of asking for another account.
TEST_F(TransferStore, AnAccountThatCannotBeReadIsNotTakenForAGoneOne)
{
    const Balances start = Read();
    const int rows = TransferRows();
    _tagTransfer expense = Make(TransType::Expense, 3000, CheckLinked, None);
    const QString read = QStringLiteral("select t_account.a_valuemoney");
    MessageBoxRecorder boxes;
    // The first round fails an insert. The second books the expense for real while no failure is
    // set, and then fails an edit of it, which is why one row more is expected after the loop.
    for (const bool update : {false, true}) {
        SCOPED_TRACE(update);
        if (update) {
            ASSERT_TRUE(InsertTransfer(expense));
        }
        const Balances before = Read();
        g_db.SetFailureInjection([&](const QString& statement) { return statement.startsWith(read); });
        // An old text that must not end up as the message about a missing account.
        QString refusal = QStringLiteral("stale");
        _tagTransfer changed = expense;
        changed.money = 4000;
        EXPECT_FALSE(update ? UpdateTransfer(changed, &refusal) : InsertTransfer(changed, {}, &refusal));
        g_db.SetFailureInjection({});
        EXPECT_NE(refusal, MissingAccountMessage());
        EXPECT_FALSE(boxes.Texts().contains(MissingAccountMessage()));
        EXPECT_EQ(Read(), before);
    }
    EXPECT_EQ(TransferRows(), rows + 1);
    ASSERT_TRUE(DeleteTransfer(expense.key));
    EXPECT_EQ(Read(), start);

    // A gone account is still told as such.
    QString refusal;
    _tagTransfer ghost = Make(TransType::Expense, 3000, Cash, None);
    // Valued was the last account created, so a key 100 above it belongs to no account.
    ghost.from = acct[Valued] + 100;
    EXPECT_FALSE(InsertTransfer(ghost, {}, &refusal));
    EXPECT_EQ(refusal, MissingAccountMessage());
}

TEST_F(TransferStore, DeleteTakesTheInstalmentScheduleOnly)
{
    _tagTransfer purchase = Make(TransType::Expense, 30000, Credit, None);
    purchase.halbu = 3;
    ASSERT_TRUE(InsertTransfer(purchase));
    // Both entries name the same booking and differ in a_mode: 1 goes with the booking, 0 stays.
    ASSERT_TRUE(ExecuteSQL(QStringLiteral("insert into t_auto (a_mode, a_halbukey, a_datas) values (1, ?, 'instalment')"), {purchase.key}));
    ASSERT_TRUE(ExecuteSQL(QStringLiteral("insert into t_auto (a_mode, a_halbukey, a_datas) values (0, ?, 'recurring')"), {purchase.key}));
    ASSERT_TRUE(DeleteTransfer(purchase.key));
    EXPECT_EQ(Rows(QStringLiteral("select a_datas from t_auto")), QStringLiteral("recurring"));
    EXPECT_EQ(TransferRows(), 0);
}

// A database failure anywhere in an operation leaves the row and every balance as they were, and
// tells neither the frame nor the completion index anything.
TEST_F(TransferStore, FailureBetweenRowAndBalanceChangesNothing)
{
    _tagTransfer kept = Make(TransType::Transfer, 20000, Bank, Valued, 200);
    kept.low = 41;
    ASSERT_TRUE(InsertTransfer(kept));
    ASSERT_TRUE(ExecuteSQL(QStringLiteral("insert into t_auto (a_mode, a_halbukey) values (1, ?)"), {kept.key}));
    frame.Take();
    // The recording starts after the first booking and the counter has just been emptied, so
    // anything found in either later comes from a write that should have failed.
    RecordFeeds();
    const Balances start = Read();
    const QString rows = Rows(QStringLiteral("select * from t_transfer"));

    struct Case {
        const char* name;
        const char* failing;  // the start of the statement that fails
        std::function<bool()> run;
    };
    // The payer loses 1,000 + 50 = 1,050 and the receiver gains 1,000. The two balance statements
    // therefore differ in their text, and a case can let one through and fail the other.
    _tagTransfer fresh = Make(TransType::Transfer, 1000, Cash, Valued, 50);
    fresh.low = 42;
    _tagTransfer changed = kept;
    changed.to = acct[Cash];
    changed.money = 25000;
    changed.memo = QStringLiteral("바뀐 메모");
    // The prefixes have to equal the start of the statements, double blank included. The amount
    // picks the point of failure: 25000 is the new booking of the edit, and -20000 takes back what
    // the deleted transfer had brought.
    const Case cases[] = {
        {"insert, first balance", "update  t_account", [&] { return InsertTransfer(fresh); }},
        {"insert, second balance", "update  t_account set a_money= pw_add(a_money, 1000)", [&] { return InsertTransfer(fresh); }},
        {"update, balance", "update  t_account set a_money= pw_add(a_money, 25000)", [&] { return UpdateTransfer(changed); }},
        {"update, row", "update t_transfer", [&] { return UpdateTransfer(changed); }},
        {"delete, balance", "update  t_account set a_money= pw_add(a_money, -20000)", [&] { return DeleteTransfer(kept.key); }},
        {"delete, row", "delete from t_transfer", [&] { return DeleteTransfer(kept.key); }},
        {"delete, instalment schedule", "delete from t_auto", [&] { return DeleteTransfer(kept.key); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString failing = QString::fromUtf8(c.failing);
        bool hit = false;
        // hit is set inside the condition, so it turns true when a statement really matched.
        // Without the check on it below, a prefix that no longer fits would leave the case testing
        // nothing.
        g_db.SetFailureInjection([&](const QString& statement) { return statement.startsWith(failing) && (hit = true); });
        EXPECT_FALSE(c.run());
        g_db.SetFailureInjection({});
        EXPECT_TRUE(hit);
        EXPECT_EQ(Read(), start);
        EXPECT_EQ(Rows(QStringLiteral("select * from t_transfer")), rows);
        EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_auto")), QStringLiteral("1"));
        EXPECT_EQ(frame.Take(), 0);
        EXPECT_TRUE(fed.isEmpty()) << fed.join(QLatin1Char('/')).toStdString();
    }

    // The key of the new row cannot be read: undone before the message.
    MessageBoxRecorder boxes;
    // The count taken at this moment is 2, so the new row is already in the table when the read of
    // its key fails. The unchanged rows below then prove that it was taken out again.
    g_db.SetFailureInjection([&](const QString& statement) {
        if (statement.contains(QLatin1String("@@identity"))) {
            EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_transfer")), QStringLiteral("2")) << "read after the insert";
            return true;
        }
        return false;
    });
    boxes.Clear();
    EXPECT_FALSE(InsertTransfer(fresh));
    g_db.SetFailureInjection({});
    EXPECT_EQ(boxes.Last(), QStringLiteral("Account_Insert"));
    EXPECT_EQ(Read(), start);
    EXPECT_EQ(Rows(QStringLiteral("select * from t_transfer")), rows);
    EXPECT_EQ(frame.Take(), 0);
}

TEST_F(TransferStore, MemosFeedTheCompletionIndexWhileTheOptionIsOn)
{
    QStringList learnt;
    TransferStoreHooks::feedItemIndex = [&](int type, int minorKey, const QString& memo) {
        learnt << QStringLiteral("%1:%2:%3").arg(type).arg(minorKey).arg(memo);
    };
    _tagTransfer lunch = Make(TransType::Expense, 8000, Cash, None);
    // The category matters: the index learns a memo together with its minor category, and the
    // booking without one further down teaches it nothing.
    lunch.low = 41;
    lunch.memo = QStringLiteral("김밥 천국, 점심");
    ASSERT_TRUE(InsertTransfer(lunch));
    _tagTransfer noCategory = Make(TransType::Income, 8000, None, Cash);
    ASSERT_TRUE(InsertTransfer(noCategory));
    lunch.memo = QStringLiteral("분식");
    ASSERT_TRUE(UpdateTransfer(lunch));
    g_optUseItemAutocomp.SetInt(0);
    // The same booking goes in again with the option off, so the list keeps the two entries from
    // before.
    ASSERT_TRUE(InsertTransfer(lunch));
    EXPECT_EQ(learnt, (QStringList{QStringLiteral("1:41:김밥 천국, 점심"), QStringLiteral("1:41:분식")}));
}

// Several bookings as one unit: all with their balances, or none and nothing told.
TEST_F(TransferStore, SeveralBookingsAreOneUnit)
{
    RecordFeeds();
    // Builds a new batch for each attempt, so that no key written by an earlier attempt is carried
    // along.
    const auto rows = [this] {
        QList<_tagTransfer> made{Make(TransType::Expense, 1000, Cash, None), Make(TransType::Expense, 2000, Cash, None),
                                 Make(TransType::Expense, 3000, Bank, None)};
        for (int i = 0; i < 3; ++i) {
            made[i].low = 40 + i;
            made[i].memo = QStringLiteral("줄%1").arg(i + 1);
        }
        return made;
    };
    const Balances start = Read();
    MessageBoxRecorder boxes;

    // The second row's insert fails; then the third names an account that is gone.
    int inserts = 0;
    // The counter goes up for inserts into t_transfer alone, as the second half of the condition
    // runs if the first holds. The first row is thus stored before the second fails, and it has to
    // be undone.
    g_db.SetFailureInjection([&](const QString& statement) { return statement.startsWith(QStringLiteral("insert into t_transfer")) && ++inserts == 2; });
    QList<_tagTransfer> batch = rows();
    int failed = -9;
    QString cause = QStringLiteral("stale");
    EXPECT_FALSE(InsertTransfers(batch, &failed, &cause));
    g_db.SetFailureInjection({});
    // The index of the row counts from 0, so 1 is the second row. The -9 set above shows that the
    // call writes it, and a batch that succeeds gives -1.
    EXPECT_EQ(failed, 1);
    // The old text is cleared rather than left, so a caller cannot show a cause from an earlier
    // attempt.
    EXPECT_TRUE(cause.isEmpty()) << "no cause in the book file";
    batch = rows();
    batch[2].from = 999;
    EXPECT_FALSE(InsertTransfers(batch, &failed, &cause));
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(cause, MissingAccountMessage());
    EXPECT_TRUE(boxes.Texts().isEmpty()) << "the caller tells";
    EXPECT_EQ(TransferRows(), 0);
    EXPECT_EQ(Read(), start);
    EXPECT_EQ(frame.Take(), 0);
    EXPECT_TRUE(fed.isEmpty()) << "nothing stored, nothing learnt";

    batch = rows();
    ASSERT_TRUE(InsertTransfers(batch, &failed, &cause));
    EXPECT_EQ(failed, -1);
    EXPECT_EQ(TransferRows(), 3);
    Balances expected = start;
    // The first two rows take 1,000 + 2,000 from the wallet and the third takes 3,000 from the
    // bank.
    expected[Cash].money -= 3000;
    expected[Bank].money -= 3000;
    EXPECT_EQ(Read(), expected);
    EXPECT_EQ(frame.Take(), 1) << "the frame hears once";
    EXPECT_EQ(fed, (QStringList{QStringLiteral("40:줄1"), QStringLiteral("41:줄2"), QStringLiteral("42:줄3")}));
    EXPECT_GT(batch[2].key, batch[1].key);
}

// Writes inside a caller's unit tell nothing until it is kept: an undone unit never, a kept one
// the frame once and the index each stored memo.
TEST_F(TransferStore, NewsWaitsForTheOutermostUnit)
{
    RecordFeeds();
    _tagTransfer lunch = Make(TransType::Expense, 8000, Cash, None);
    lunch.low = 41;
    lunch.memo = QStringLiteral("김밥");
    ASSERT_TRUE(InsertTransfer(lunch));
    _tagTransfer gone = Make(TransType::Income, 3000, None, Bank);
    ASSERT_TRUE(InsertTransfer(gone));
    // The two bookings above made news of their own, which is cleared here so that the checks
    // below see the work inside the units alone.
    frame.Take();
    fed.clear();
    const Balances start = Read();

    // One edit, one insert and one delete inside a unit that the caller holds open. It edits a
    // copy of lunch, and the first run is undone, so the second run finds the book in the same
    // state.
    const auto work = [&] {
        _tagTransfer edited = lunch;
        edited.memo = QStringLiteral("분식");
        edited.money = 9000;
        _tagTransfer coffee = Make(TransType::Expense, 4000, Bank, None);
        coffee.low = 42;
        coffee.memo = QStringLiteral("커피");
        EXPECT_TRUE(UpdateTransfer(edited));
        EXPECT_TRUE(InsertTransfer(coffee));
        EXPECT_TRUE(DeleteTransfer(gone.key));
        EXPECT_EQ(frame.Take(), 0) << "not while the caller's unit is open";
        EXPECT_TRUE(fed.isEmpty());
    };
    {
        // No Commit follows, so leaving the block undoes the three writes.
        CTransactionGuard undone;
        work();
    }
    EXPECT_EQ(frame.Take(), 0);
    EXPECT_TRUE(fed.isEmpty()) << fed.join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(Read(), start);

    {
        CTransactionGuard kept;
        work();
        ASSERT_TRUE(kept.Commit());
    }
    EXPECT_EQ(frame.Take(), 1);
    // The memos come in the order of the writes. The delete adds none.
    EXPECT_EQ(fed, (QStringList{QStringLiteral("41:분식"), QStringLiteral("42:커피")}));
}

namespace sequences {
// The accounts of the sequences: one of every type, a second bank and a fund with a valuation.
enum Who { Cash, Card, Check, Bank1, Bank2, Fund, Land, WhoCount };

// Amounts to four decimals, halves away from zero, as the book keeps them.
double Round4(double value)
{
    // std::round takes halves away from zero. 0.000061 becomes 0.61, rounds to 1 and gives 0.0001,
    // while 10.000041 gives 10.0000.
    return std::round(value * 10000.0) / 10000.0;
}

// A book and, beside it, an account of its own of what every booking moved: each live row with the
// accounts and valuation moves decided when it was booked, from the test's own view of the accounts
// at that time. Balances must always equal the starting figures plus the sum over these rows.
class Ledger : public MasterDataTest
{
public:
    void Book(const std::string& id, int type, double money, Who from, Who to, double fee = 0)
    {
        _tagTransfer t;
        t.year = 2024;
        t.month = 5;
        t.day = 1;
        t.type = type;
        t.money = money;
        t.fee = fee;
        t.from = from == WhoCount ? -1 : key[from];
        t.to = to == WhoCount ? -1 : key[to];
        // The moves are decided before the insert, while rows still lacks this booking. Whether
        // the valuation moves depends on its figure at that moment, and the booking must not count
        // towards it.
        const Row row = Decide(t);
        ASSERT_TRUE(InsertTransfer(t)) << id;
        rows[id] = {t, row.moves};
    }
    void Edit(const std::string& id, const std::function<void(_tagTransfer&, const std::array<int, WhoCount>&)>& change)
    {
        // A copy, because the entry is erased on the next line. It has to be erased before Decide
        // so that the old booking counts as taken back: with 5,000 spent from a valuation of 5,000
        // the figure would read 0, and the edit to 4,000 would seem to leave the valuation alone.
        Row row = rows.at(id);
        rows.erase(id);
        change(row.t, key);
        const Row edited = Decide(row.t);
        ASSERT_TRUE(UpdateTransfer(row.t)) << id;
        rows[id] = {row.t, edited.moves};
    }
    void Delete(const std::string& id)
    {
        // Nothing is decided here. Dropping the row takes its recorded moves out of the sums,
        // whatever links and kinds are in force by now.
        ASSERT_TRUE(DeleteTransfer(rows.at(id).t.key)) << id;
        rows.erase(id);
    }
    // Booking onto an account that is gone stores nothing.
    void Refused(int type, Who from, Who to)
    {
        MessageBoxRecorder boxes;
        _tagTransfer t;
        t.year = 2024;
        t.month = 5;
        t.day = 2;
        t.type = type;
        t.money = 1000;
        // key still holds the number of a dropped account, which is how a booking onto a gone
        // account is made.
        t.from = from == WhoCount ? -1 : key[from];
        t.to = to == WhoCount ? -1 : key[to];
        const QString before = Rows(QStringLiteral("select * from t_transfer"));
        EXPECT_FALSE(InsertTransfer(t));
        EXPECT_EQ(boxes.Texts(), QStringList{MissingAccountMessage()});
        EXPECT_EQ(Rows(QStringLiteral("select * from t_transfer")), before);
    }
    void Link(Who card, Who bank)
    {
        // A bank of WhoCount removes the link, which the store takes as -1. The ledger's own link
        // changes along with it, as Decide reads that and not the book.
        ASSERT_TRUE(SetCheckLink(key[card], bank == WhoCount ? -1 : key[bank]));
        link[card] = bank;
    }
    // The account moves to the kind of another account.
    void Retype(Who account, Who kindOf)
    {
        // Reads the whole account and changes the kind alone, so the update writes the other
        // fields back as they were.
        _tagAccount a;
        ASSERT_TRUE(GetAccount(key[account], a));
        a.kind = kind[kindOf];
        ASSERT_TRUE(UpdateAccount(key[account], a));
        kind[account] = kind[kindOf];
    }
    // The account's kind itself gets another type.
    void RetypeKind(Who account, int type)
    {
        // Changes the type of the kind, not the account. As the accounts start with a kind each,
        // this touches one account unless Retype has put another into the same kind.
        ASSERT_TRUE(UpdateAccType(kind[account], QStringLiteral("종류"), type));
        kindType[kind[account]] = type;
    }
    void Drop(Who account)
    {
        ASSERT_TRUE(DeleteAccount(key[account]));
        // The start figure and the recorded moves stay, but the balance is no longer compared.
        // Cards linked to the account lose their link, so later bookings on them stay on the card.
        gone[account] = true;
        for (Who& l : link)
            if (l == account)
                l = WhoCount;
    }

    void ExpectBalancesFollowTheRows() const
    {
        // The number of rows is compared as well, since a row stored or left behind by mistake
        // might move no balance.
        EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_transfer")).toInt(), static_cast<int>(rows.size()));
        for (int w = 0; w < WhoCount; ++w) {
            if (gone[w])
                continue;
            QStringList stored;
            ASSERT_TRUE(SelectRow(QStringLiteral("select a_money, a_valuemoney from t_account where a_key=?"), {key[w]}, stored, 2));
            // The expected figures come from the ledger alone, so an error in the store cannot
            // repeat itself in them.
            const auto [money, value] = Sum(static_cast<Who>(w));
            EXPECT_EQ(stored.value(0).toDouble(), money) << "balance of account " << w;
            EXPECT_EQ(stored.value(1).toDouble(), value) << "valuation of account " << w;
        }
    }

protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        using namespace master_data;
        // The entries follow the order of Who, and so do the opening balances below. Check and
        // Card differ in type, and Land has the type that the retype steps do not use.
        const int types[WhoCount] = {AccType::General, AccType::CreditCard, AccType::CheckCard, AccType::BankAccount,
                                     AccType::BankAccount, AccType::General, AccType::NoIncomeExpense};
        const double money[WhoCount] = {100000, 0, 0, 500000, 300000, 200000, 1000000};
        for (int w = 0; w < WhoCount; ++w) {
            // Every account its own kind, so that retyping a kind touches one account.
            kind[w] = Kind(QStringLiteral("종류%1").arg(w), types[w]);
            kindType[kind[w]] = types[w];
            key[w] = Account(kind[w], QStringLiteral("계좌%1").arg(w), money[w]);
            start[w] = {money[w], 0};
        }
        // The fund is the one account that starts with a valuation, so the two figures can be seen
        // to move together or apart.
        start[Fund].second = 5000;
        ASSERT_TRUE(ExecuteSQL(QStringLiteral("update t_account set a_valuemoney=5000 where a_key=?"), {key[Fund]}));
        // The check card starts linked to the first bank, so its income and expenses move that
        // bank until a step changes the link.
        Link(Check, Bank1);
    }

private:
    // One effect of a booking, kept as it was decided. The value flag says that the valuation
    // moves by the same amount as the balance.
    struct Move {
        Who account;
        double money;
        bool value;
    };
    struct Row {
        _tagTransfer t;
        std::vector<Move> moves;
    };

    // Adds the moves of the live rows to the opening figures. Rounding once at the end removes the
    // small binary errors of the additions, so that the exact comparison with the stored figures
    // can hold.
    std::pair<double, double> Sum(Who w) const
    {
        double money = start[w].first;
        double value = start[w].second;
        for (const auto& [id, row] : rows)
            for (const Move& m : row.moves)
                if (m.account == w) {
                    money += m.money;
                    value += m.value ? m.money : 0;
                }
        return {Round4(money), Round4(value)};
    }
    // A dropped account is still found, as its key is kept. -1 matches none and gives WhoCount,
    // which Decide takes as no account on that side.
    Who Of(int accountKey) const
    {
        for (int w = 0; w < WhoCount; ++w)
            if (key[w] == accountKey)
                return static_cast<Who>(w);
        return WhoCount;
    }
    // What booking t moves now: a check card's bank while its kind is a check card, the valuation
    // of an account whose valuation is not 0 at that moment.
    Row Decide(const _tagTransfer& t) const
    {
        Row row{t, {}};
        const auto side = [&](int accountKey, double money) {
            Who w = Of(accountKey);
            if (w == WhoCount)
                return;
            // Transfers stay on the check card itself. For income and expense the card's present
            // kind and link count, so a card that was retyped pays for itself even if a link is
            // still recorded.
            if (t.type != TransType::Transfer && kindType.at(kind[w]) == AccType::CheckCard && link[w] != WhoCount)
                w = link[w];
            // The valuation is judged on the account that really moves, after the redirection.
            // Both sides of a transfer are judged against the rows booked before, not against each
            // other.
            row.moves.push_back({w, money, Sum(w).second != 0});
        };
        // Amount and fee are rounded one by one and then added. For 0.000061 with a fee of
        // 0.000061 that gives 0.0001 + 0.0001 = 0.0002, while rounding their sum of 0.000122 would
        // give 0.0001.
        const double amount = Round4(t.money);
        // An income has no paying side and an expense no receiving one; a transfer passes both
        // tests and moves two accounts. The fee falls on the payer alone.
        if (t.type != TransType::Income)
            side(t.from, -(amount + Round4(t.fee)));
        if (t.type != TransType::Expense)
            side(t.to, amount);
        return row;
    }

    std::array<int, WhoCount> key{};
    std::array<int, WhoCount> kind{};
    // The type hangs on the kind and not on the account, so RetypeKind reaches all accounts of
    // that kind at once.
    std::map<int, int> kindType;
    std::array<std::pair<double, double>, WhoCount> start{};
    // WhoCount is written out for every entry because a zero would mean Cash, and each card would
    // seem linked to the wallet. A new account in Who needs an entry here.
    std::array<Who, WhoCount> link{WhoCount, WhoCount, WhoCount, WhoCount, WhoCount, WhoCount, WhoCount};
    std::array<bool, WhoCount> gone{};
    // The bookings that are in the book now, by name. Deleted ones are gone from here, so their
    // moves no longer count.
    std::map<std::string, Row> rows;
};

// A named list of steps that act on the ledger. The steps are data, so one test body can run all
// the lists and check after each step.
struct Sequence {
    const char* name;
    std::vector<std::function<void(Ledger&)>> steps;
};

class BalanceSequences : public Ledger, public ::testing::WithParamInterface<Sequence>
{
};

using Keys = std::array<int, WhoCount>;
constexpr int In = TransType::Income;
constexpr int Out = TransType::Expense;
constexpr int Move_ = TransType::Transfer;

// The sequences change the ground between booking and delete. In the relink one, groceries is paid
// by Bank1 and must go back there although the card is linked to Bank2 by then, while the later
// edit of cashback moves it from Bank2 to the unlinked card. In the valuation one, 5,000 spent
// brings the fund's valuation to 0, so the income of 1,000 moves the balance alone, and so does
// its delete after the valuation has returned to 5,000.
const Sequence kSequences[] = {
    {"every_account_type",
     {[](Ledger& l) { l.Book("salary", In, 30000, WhoCount, Cash); }, [](Ledger& l) { l.Book("refund", In, 2000, WhoCount, Check); },
      [](Ledger& l) { l.Book("dinner", Out, 12000, Card, WhoCount); }, [](Ledger& l) { l.Book("coffee", Out, 4500, Check, WhoCount); },
      [](Ledger& l) { l.Book("rent", Move_, 50000, Bank1, Land, 500); }, [](Ledger& l) { l.Book("fund", Move_, 10000, Bank2, Fund); },
      [](Ledger& l) { l.Book("atm", Move_, 7000, Check, Cash); },
      [](Ledger& l) { l.Edit("coffee", [](_tagTransfer& t, const Keys& k) { t.from = k[Card]; }); },
      [](Ledger& l) { l.Edit("atm", [](_tagTransfer& t, const Keys& k) { t.from = k[Cash]; t.to = k[Check]; t.fee = 100; }); },
      [](Ledger& l) { l.Delete("rent"); }, [](Ledger& l) { l.Delete("refund"); }, [](Ledger& l) { l.Delete("fund"); }}},
    {"valuation_through_zero",
     {[](Ledger& l) { l.Book("all of it", Out, 5000, Fund, WhoCount); },
      [](Ledger& l) { l.Book("while at zero", In, 1000, WhoCount, Fund); }, [](Ledger& l) { l.Delete("all of it"); },
      [](Ledger& l) { l.Delete("while at zero"); }, [](Ledger& l) { l.Book("again", Out, 5000, Fund, WhoCount); },
      [](Ledger& l) { l.Edit("again", [](_tagTransfer& t, const Keys&) { t.money = 4000; }); },
      [](Ledger& l) { l.Edit("again", [](_tagTransfer& t, const Keys&) { t.money = 6000; }); },
      [](Ledger& l) { l.Edit("again", [](_tagTransfer& t, const Keys& k) { t.from = k[Cash]; }); },
      [](Ledger& l) { l.Delete("again"); }}},
    {"relink_between_booking_and_delete",
     {[](Ledger& l) { l.Book("groceries", Out, 10000, Check, WhoCount); }, [](Ledger& l) { l.Link(Check, Bank2); },
      [](Ledger& l) { l.Book("cashback", In, 3000, WhoCount, Check); }, [](Ledger& l) { l.Delete("groceries"); },
      [](Ledger& l) { l.Link(Check, WhoCount); }, [](Ledger& l) { l.Edit("cashback", [](_tagTransfer& t, const Keys&) { t.money = 3500; }); },
      [](Ledger& l) { l.Delete("cashback"); }}},
    {"retype_between_booking_and_delete",
     {[](Ledger& l) { l.Book("book", Out, 8000, Check, WhoCount); }, [](Ledger& l) { l.Retype(Check, Cash); },
      [](Ledger& l) { l.Book("pen", Out, 1500, Check, WhoCount); }, [](Ledger& l) { l.Delete("book"); },
      [](Ledger& l) { l.Retype(Check, Card); }, [](Ledger& l) { l.RetypeKind(Card, AccType::CheckCard); },
      [](Ledger& l) { l.Book("bag", Out, 2500, Check, WhoCount); }, [](Ledger& l) { l.RetypeKind(Card, AccType::General); },
      [](Ledger& l) { l.Edit("bag", [](_tagTransfer& t, const Keys&) { t.money = 3000; }); }, [](Ledger& l) { l.Delete("pen"); },
      [](Ledger& l) { l.Delete("bag"); }}},
    {"account_deleted_in_between",
     {[](Ledger& l) { l.Book("save", Move_, 20000, Bank1, Cash, 300); }, [](Ledger& l) { l.Book("lunch", Out, 9000, Cash, WhoCount); },
      [](Ledger& l) { l.Book("via card", Out, 4000, Check, WhoCount); }, [](Ledger& l) { l.Drop(Cash); },
      [](Ledger& l) { l.Drop(Bank1); }, [](Ledger& l) { l.Refused(Out, Cash, WhoCount); },
      [](Ledger& l) { l.Refused(Move_, Bank2, Cash); }, [](Ledger& l) { l.Delete("save"); },
      [](Ledger& l) { l.Edit("lunch", [](_tagTransfer& t, const Keys& k) { t.from = k[Bank2]; }); },
      [](Ledger& l) { l.Edit("via card", [](_tagTransfer& t, const Keys&) { t.money = 4200; }); },
      [](Ledger& l) { l.Delete("lunch"); }, [](Ledger& l) { l.Delete("via card"); }}},
    {"six_decimals",
     {[](Ledger& l) { l.Book("odd", Move_, 10.000041, Bank1, Fund, 0.000041); },
      [](Ledger& l) { l.Book("tiny", Out, 0.000061, Cash, WhoCount, 0.000061); },
      [](Ledger& l) { l.Book("long", In, 1234.567891, WhoCount, Check); },
      [](Ledger& l) { l.Edit("long", [](_tagTransfer& t, const Keys&) { t.money = 1234.567849; }); },
      [](Ledger& l) { l.Delete("odd"); }, [](Ledger& l) { l.Delete("tiny"); }, [](Ledger& l) { l.Delete("long"); }}},
};

// GoogleTest finds this by argument lookup and prints the name; otherwise it would show the raw
// bytes of the structure.
void PrintTo(const Sequence& sequence, std::ostream* out)
{
    *out << sequence.name;
}

std::string SequenceName(const ::testing::TestParamInfo<Sequence>& info)
{
    // The name becomes part of the test name, so it may hold letters, digits and underscores and
    // has to differ from the others.
    return info.param.name;
}
}
using sequences::BalanceSequences;

// After every step of each sequence, every balance and valuation is the starting figure plus the
// sum of what the live rows moved, as decided when each was booked.
TEST_P(BalanceSequences, BalancesFollowTheRows)
{
    int n = 0;
    for (const auto& step : GetParam().steps) {
        // The number in the trace counts from 1 and tells which step of the list failed.
        SCOPED_TRACE("step " + std::to_string(++n));
        step(*this);
        // A failed ASSERT inside a step leaves that function alone and not this loop. Without the
        // check, the later steps would run on a ledger that no longer matches the book.
        if (HasFatalFailure())
            return;
        ExpectBalancesFollowTheRows();
    }
}

// Makes one test of each sequence. Each has its own fixture object and SetUp, so no sequence sees
// the accounts or rows of another.
INSTANTIATE_TEST_SUITE_P(Sequences, BalanceSequences, ::testing::ValuesIn(sequences::kSequences), sequences::SequenceName);
