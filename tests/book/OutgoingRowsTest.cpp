/*
 * Checks the functions that turn the rows of a multi-expense grid into cell movement, choice
 * lists, payment records and bookings. The first tests work on plain rows of text cells, while
 * those on OutgoingBook run against a small book whose accounts and categories SetUp creates anew
 * for each test. There the choice lists are filled from the book and the pending rows, then
 * SaveOutgoings books the same rows, so the remaining amounts shown can be held against the
 * balances stored. Failures are provoked through the global g_db, whose injected function has to
 * be cleared again before later statements run, and MessageBoxRecorder collects what the user
 * would be told.
 */
#include "book/OutgoingRows.h"
#include "platform/Cp949.h"
#include "store/AccountStore.h"
#include "store/BookErrors.h"
#include "store/CADODatabase.h"
#include "store/CategoryStore.h"
#include "store/QueryRunners.h"
#include "tests/store/MasterDataBuilders.h"
#include "tests/support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

using book_fixture::Rows;

namespace {
// A complete row paying the amount from the account, on 15 December 2026.
OutgoingRow Row(int major, int minor, int account, const QString& amount, const QString& memo = QString())
{
    // The date and the attribute code come from NewOutgoingRow. Row sets neither, yet its rows
    // pass as complete and are booked with attribute 2.
    OutgoingRow row = NewOutgoingRow(2026, 12, 15);
    row[OutgoingCol::Major] = QStringLiteral("식비");
    row[OutgoingCol::MajorKey] = QString::number(major);
    row[OutgoingCol::Minor] = QStringLiteral("점심");
    row[OutgoingCol::MinorKey] = QString::number(minor);
    // The account's shown text stays empty on purpose of the key: completeness and booking go by
    // the key cells. A key of -1 still gives the non-empty text "-1".
    row[OutgoingCol::AccountKey] = QString::number(account);
    row[OutgoingCol::Memo] = memo;
    row[OutgoingCol::Amount] = amount;
    return row;
}

QStringList Entries(const QStringList& texts, const QList<int>& data)
{
    QStringList entries;
    // value(i) yields 0 when data is shorter than texts, so a missing key shows up as "=0" in the
    // comparison instead of reading out of range.
    for (qsizetype i = 0; i < texts.size(); ++i)
        entries << QStringLiteral("%1=%2").arg(texts[i]).arg(data.value(i));
    return entries;
}
}

TEST(OutgoingRows, AfterTheAccountTheFirstEmptyCellToType)
{
    struct Case {
        const char* name;
        bool moneyFocus;
        const char* memo;
        const char* amount;
        int next; // column, -1 none
    };
    // The option decides which one cell is looked at. Without it a typed memo ends the walk
    // although the amount is still empty; with it a typed amount ends the walk although the memo
    // is empty.
    const Case cases[] = {
        {"memo next", false, "", "", OutgoingCol::Memo},
        {"memo typed already", false, "점심", "", -1},
        {"amount next with the money option", true, "점심", "", OutgoingCol::Amount},
        {"amount typed already", true, "", "3,000", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutgoingRow row = NewOutgoingRow(2026, 12, 15);
        row[OutgoingCol::Memo] = QString::fromUtf8(c.memo);
        row[OutgoingCol::Amount] = QString::fromUtf8(c.amount);
        const CellRef next = NextCellAfterEdit(4, OutgoingCol::Account, row, c.moneyFocus);
        // A default CellRef stands for no next cell. Otherwise the walk has to stay in row 4, the
        // row that was edited.
        EXPECT_EQ(next, (c.next < 0 ? CellRef() : CellRef{4, c.next}));
    }
    EXPECT_EQ(NextCellAfterEdit(4, OutgoingCol::Memo, NewOutgoingRow(2026, 12, 15), false), CellRef()) << "the memo walks on by Tab only";
}

TEST(OutgoingRows, EveryCellButTheMemoIsRequired)
{
    // Two rows, with the gap made in the second, so that the expected index 1 cannot be mistaken
    // for a plain "first row" or a yes/no result.
    const QList<OutgoingRow> complete{Row(1, 2, 3, QStringLiteral("1,000")), Row(1, 2, 3, QStringLiteral("2,000"))};
    EXPECT_EQ(FirstIncompleteRow(complete), -1) << "the memo may be empty";
    EXPECT_EQ(FirstIncompleteRow({}), -1);
    for (int column : {OutgoingCol::MajorKey, OutgoingCol::MinorKey, OutgoingCol::AccountKey, OutgoingCol::AttributeCode, OutgoingCol::Amount}) {
        SCOPED_TRACE(column);
        // A fresh copy each round keeps exactly one cell empty. Clearing MajorKey or MinorKey
        // leaves the category name in place, so a name without its key counts as incomplete.
        QList<OutgoingRow> rows = complete;
        rows[1][column].clear();
        EXPECT_EQ(FirstIncompleteRow(rows), 1);
    }
    // The index counts from 0 and the message from 1, so index 1 is announced as the 2nd entry.
    EXPECT_EQ(IncompleteRowMessage(1), QStringLiteral("2 번째 입력에 채워지지 않은 항목이 있습니다.\n\n메모를 제외한 모든 항목이 입력되어야 합니다."));
}

TEST(OutgoingRows, RecordOfARowWithItsMemoCutAtACharacter)
{
    // A Hangul syllable such as this takes 2 bytes in CP949, so 130 of them need 260 and exceed
    // the 255 allowed. 127 syllables make 254 bytes; with one ASCII letter in front they make
    // exactly 255.
    const QString syllables = QString(130, QChar(0xAC00));
    struct Case {
        QString memo;
        QString stored;
    };
    const Case cases[] = {
        {syllables, syllables.left(127)},
        {QStringLiteral("a") + syllables, QStringLiteral("a") + syllables.left(127)},
        {QStringLiteral("ab") + syllables, QStringLiteral("ab") + syllables.left(126)}, // 254 bytes: the next syllable would split
        {QStringLiteral("짧은 메모"), QStringLiteral("짧은 메모")},
    };
    for (const Case& c : cases) {
        const _tagTransfer record = OutgoingRecord(Row(1, 22, 33, QStringLiteral("12,345.5"), c.memo));
        EXPECT_EQ(record.memo, c.stored);
        EXPECT_LE(Cp949Length(record.memo), 255);
    }
    // Date and attribute are changed from their defaults to show that the record reads the row's
    // own cells. The minor key 22 becomes low, the account key 33 becomes from, to stays -1, and
    // "12,345.5" loses its group comma.
    OutgoingRow row = Row(1, 22, 33, QStringLiteral("12,345.5"));
    row[OutgoingCol::Date] = QStringLiteral("2027-01-02");
    row[OutgoingCol::AttributeCode] = QStringLiteral("7");
    const _tagTransfer record = OutgoingRecord(row);
    EXPECT_EQ(QStringLiteral("%1-%2-%3 %4 %5 %6 %7 %8 %9").arg(record.year).arg(record.month).arg(record.day).arg(record.low).arg(record.from)
                  .arg(record.to).arg(record.type).arg(record.ttype).arg(record.money),
              QStringLiteral("2027-1-2 22 33 -1 1 7 12345.5"));
}

namespace {
// A small book: a wallet and a bank account, expense majors 식비 (점심, 커피) and 생활 with no
// minor, and an income major also named 식비 with a minor of its own.
class OutgoingBook : public MasterDataTest
{
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        using namespace master_data;
        wallet = Account(Kind(QStringLiteral("현금"), AccType::General, 0), QStringLiteral("지갑"), 100000);
        bank = Account(Kind(QStringLiteral("은행"), AccType::BankAccount, 1), QStringLiteral("급여통장"), 500000);
        food = Major(ItemKind::Expense, QStringLiteral("식비"), 0);
        lunch = Minor(food, ItemKind::Expense, QStringLiteral("점심"), 0);
        coffee = Minor(food, ItemKind::Expense, QStringLiteral("커피"), 1);
        living = Major(ItemKind::Expense, QStringLiteral("생활"), 1);
        incomeFood = Major(ItemKind::Income, QStringLiteral("식비"), 0);
        refund = Minor(incomeFood, ItemKind::Income, QStringLiteral("환불"), 0);
    }

    static double Balance(int key)
    {
        // A failed read is reported by EXPECT_TRUE and the function goes on, because the ASSERT
        // macros of gtest can only be used in functions returning void.
        _tagAccount account;
        EXPECT_TRUE(GetAccount(key, account));
        return account.money;
    }
    static QString Expenses()
    {
        // Ordering by key lets the tests compare the rows in the order they were stored. Columns
        // are joined by "|" and rows by a line break; an empty table gives an empty string.
        return Rows(QStringLiteral("select t_date, t_low, t_from, t_to, t_type, t_ttype, t_memo, t_money from t_transfer order by t_key"));
    }

    int wallet = -1, bank = -1, food = -1, lunch = -1, coffee = -1, living = -1, incomeFood = -1, refund = -1;
};
}

TEST_F(OutgoingBook, ChoicesAreTheExpenseCategoriesByKey)
{
    QStringList texts;
    QList<int> data;
    // The control works on the two lists it is given, so each fill below is checked by looking at
    // texts and data again.
    ChoiceListControl list(texts, data);
    ASSERT_TRUE(FillMajorChoices(list));
    EXPECT_EQ(Entries(texts, data), (QStringList{QStringLiteral("식비=%1").arg(food), QStringLiteral("생활=%1").arg(living)}));

    // The income major named alike offers nothing here.
    ASSERT_TRUE(FillMinorChoices(list, food));
    EXPECT_EQ(Entries(texts, data), (QStringList{QStringLiteral("점심=%1").arg(lunch), QStringLiteral("커피=%1").arg(coffee)}));
    // Finding no minors is a success with empty lists. The result false is kept for a query that
    // failed.
    EXPECT_TRUE(FillMinorChoices(list, incomeFood));
    EXPECT_TRUE(texts.isEmpty()) << "an income major is no expense major";
    // The lists are empty after the income major, so they are filled again first; otherwise the
    // next check could not tell emptying from doing nothing.
    ASSERT_TRUE(FillMinorChoices(list, food));
    EXPECT_TRUE(FillMinorChoices(list, living));
    EXPECT_TRUE(texts.isEmpty()) << "a major without minors empties the choice";

    // A query that fails says so and keeps the choices.
    ASSERT_TRUE(FillMinorChoices(list, food));
    MessageBoxRecorder boxes;
    g_db.SetFailureInjection([](const QString& statement) { return statement.startsWith(QStringLiteral("select it_key")); });
    EXPECT_FALSE(FillMinorChoices(list, living));
    g_db.SetFailureInjection({});
    EXPECT_EQ(texts.size(), 2);
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Last().startsWith(QStringLiteral("Select Error :")));
}

TEST_F(OutgoingBook, AccountChoicesShowWhatRemainsAfterTheRows)
{
    // The wallet pays 3,000 + 2,500 and keeps 94,500 of 100,000; the bank keeps 490,000. The row
    // with account -1 lowers no balance but still counts in the total: 3,000 + 10,000 + 2,500 +
    // 9,999 = 25,499.
    const QList<OutgoingRow> rows{Row(food, lunch, wallet, QStringLiteral("3,000")), Row(food, coffee, bank, QStringLiteral("10,000")),
                                  Row(food, coffee, wallet, QStringLiteral("2,500")), Row(food, coffee, -1, QStringLiteral("9,999"))};
    QStringList texts;
    QList<int> data;
    ChoiceListControl list(texts, data);
    ASSERT_TRUE(FillAccountChoices(list, rows));
    EXPECT_EQ(Entries(texts, data), (QStringList{QStringLiteral("지갑 (현금, 94,500)=%1").arg(wallet),
                                                 QStringLiteral("급여통장 (은행, 490,000)=%1").arg(bank)}));
    EXPECT_EQ(OutgoingTotal(rows), Money::FromInteger(25499));
}

// A check card linked to a bank account pays from the bank, also in what the grid shows; a card
// retyped since keeps its old link but pays from itself. What is shown is what the booking leaves.
TEST_F(OutgoingBook, AccountChoicesFollowTheCheckCardLinkAsTheBookingDoes)
{
    using namespace master_data;
    const int checkKind = Kind(QStringLiteral("체크"), AccType::CheckCard, 2);
    const int card = Account(checkKind, QStringLiteral("체크카드"), 20000);
    const int retypedKind = Kind(QStringLiteral("옛 체크"), AccType::CheckCard, 3);
    const int retyped = Account(retypedKind, QStringLiteral("옛 카드"), 30000);
    ASSERT_TRUE(SetCheckLink(card, bank));
    ASSERT_TRUE(SetCheckLink(retyped, bank));
    // The type changes after the link is made, which leaves a general account with a link still
    // stored. Its 4,000 must therefore come off its own 30,000.
    ASSERT_TRUE(UpdateAccType(retypedKind, QStringLiteral("옛 체크"), AccType::General));
    const QList<OutgoingRow> rows{Row(food, lunch, card, QStringLiteral("3,000")), Row(food, coffee, bank, QStringLiteral("10,000")),
                                  Row(food, coffee, retyped, QStringLiteral("4,000")), Row(food, lunch, card, QStringLiteral("1,500"))};
    QStringList texts;
    QList<int> data;
    ChoiceListControl list(texts, data);
    ASSERT_TRUE(FillAccountChoices(list, rows));
    EXPECT_EQ(Entries(texts, data), (QStringList{QStringLiteral("지갑 (현금, 100,000)=%1").arg(wallet),
                                                 QStringLiteral("급여통장 (은행, 485,500)=%1").arg(bank),
                                                 QStringLiteral("체크카드 (체크, 20,000)=%1").arg(card),
                                                 QStringLiteral("옛 카드 (옛 체크, 26,000)=%1").arg(retyped)}));
    // The bank bears its own 10,000 and the card's 3,000 + 1,500, together 14,500, which leaves
    // 485,500. The card has two rows yet pays nothing itself.
    EXPECT_EQ(PaidFromAccount(rows, bank), Money::FromInteger(14500));
    EXPECT_TRUE(PaidFromAccount(rows, card).IsZero());

    ASSERT_TRUE(SaveOutgoings(rows));
    EXPECT_EQ(Balance(wallet), 100000);
    EXPECT_EQ(Balance(bank), 485500);
    EXPECT_EQ(Balance(card), 20000);
    EXPECT_EQ(Balance(retyped), 26000);
}

// Each row counts as the booking keeps its amount (to four decimals): what is shown is what the
// balance becomes.
TEST_F(OutgoingBook, AccountChoicesCountEachRowAsTheBookingKeepsIt)
{
    // Rounded row by row these are 3,000 and 1,000, leaving 96,000. Summed first, 4,000.00008
    // would round to 4,000.0001 and show 95,999.9999.
    const QList<OutgoingRow> rows{Row(food, lunch, wallet, QStringLiteral("3,000.00004")), Row(food, coffee, wallet, QStringLiteral("1,000.00004"))};
    QStringList texts;
    QList<int> data;
    ChoiceListControl list(texts, data);
    ASSERT_TRUE(FillAccountChoices(list, rows));
    ASSERT_TRUE(SaveOutgoings(rows));
    EXPECT_EQ(Balance(wallet), 96000);
    // The texts were filled before the save and the balance is read after it, so this compares the
    // forecast with the outcome.
    EXPECT_EQ(texts.value(0), AccountChoiceText(QStringLiteral("지갑"), QStringLiteral("현금"), *Money::FromDouble(Balance(wallet))));
}

TEST_F(OutgoingBook, AllRowsAreStoredOrNone)
{
    MessageBoxRecorder boxes;
    const QString memo = QString(130, QChar(0xB9DB)); // 맛 × 130
    const QList<OutgoingRow> rows{Row(food, lunch, wallet, QStringLiteral("3,000"), memo), Row(food, coffee, bank, QStringLiteral("10,000")),
                                  Row(food, coffee, wallet, QStringLiteral("2,500"), QStringLiteral("it's 라떼"))};

    // A row without an amount: named, nothing stored.
    QList<OutgoingRow> incomplete = rows;
    // The gap is in the last row, so the two complete rows before it would be stored if rows were
    // booked before all had been checked.
    incomplete[2][OutgoingCol::Amount].clear();
    EXPECT_FALSE(SaveOutgoings(incomplete));
    EXPECT_EQ(boxes.Texts(), QStringList{IncompleteRowMessage(2)});
    EXPECT_EQ(Expenses(), QString());

    // The second row fails in the book: nothing stays, the row is named.
    boxes.Clear();
    int inserts = 0;
    // The counter rises only on inserts into t_transfer, so the first row goes in and the second
    // fails. The wallet's 3,000 must then be given back too. The function refers to the local
    // inserts and must be cleared before the test ends.
    g_db.SetFailureInjection([&](const QString& statement) { return statement.startsWith(QStringLiteral("insert into t_transfer")) && ++inserts == 2; });
    EXPECT_FALSE(SaveOutgoings(rows));
    g_db.SetFailureInjection({});
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("2 번째 입력을 저장하지 못하여 아무것도 입력하지 않았습니다.")});
    EXPECT_EQ(Expenses(), QString());
    EXPECT_EQ(Balance(wallet), 100000);
    EXPECT_EQ(Balance(bank), 500000);

    // A balance the book cannot keep exactly is named as the cause.
    boxes.Clear();
    // Only the second row pays from the bank, so the message names row 2. Taking 10,000 would
    // bring the balance to -100,000,000,009,999.9.
    ASSERT_TRUE(ExecuteSQL(QStringLiteral("update t_account set a_money=-99999999999999.9 where a_key=?"), {bank}));
    EXPECT_FALSE(SaveOutgoings(rows));
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("2 번째 입력을 저장하지 못하여 아무것도 입력하지 않았습니다.\n\n") + BalanceLimitText()});
    EXPECT_EQ(Expenses(), QString());
    // Puts the bank back to its starting balance, on which the final check relies.
    ASSERT_TRUE(ExecuteSQL(QStringLiteral("update t_account set a_money=500000 where a_key=?"), {bank}));

    // The retry stores each row once, and each account falls by its rows.
    boxes.Clear();
    ASSERT_TRUE(SaveOutgoings(rows));
    EXPECT_TRUE(boxes.Texts().isEmpty());
    // The long memo comes back cut to 127 syllables and the apostrophe in the third memo
    // unchanged. Marker %2, the wallet, serves both the first and the third row.
    EXPECT_EQ(Expenses(), QStringLiteral("2026-12-15 00:00:00|%1|%2|-1|1|2|%3|3000\n"
                                         "2026-12-15 00:00:00|%4|%5|-1|1|2||10000\n"
                                         "2026-12-15 00:00:00|%4|%2|-1|1|2|it's 라떼|2500")
                              .arg(lunch)
                              .arg(wallet)
                              .arg(memo.left(127))
                              .arg(coffee)
                              .arg(bank));
    EXPECT_EQ(Balance(wallet), 100000 - 5500);
    EXPECT_EQ(Balance(bank), 500000 - 10000);
}
