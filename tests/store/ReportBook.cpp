/*
 * Fills the open book with fixed categories, transactions and accounts, so that report tests can
 * check known figures. FillTwoYearBook makes majors before minors and kinds before accounts,
 * because each later step needs the id the earlier one returned. Transactions and accounts are
 * inserted as plain rows, so the balances do not follow from the transactions. These inserts are
 * checked with EXPECT_TRUE: a refused one fails the test, but the fill goes on. Changing a row can
 * change the totals and reference files the report tests compare with.
 */
#include "tests/store/ReportBook.h"

#include "store/AccountStore.h"
#include "store/CategoryStore.h"
#include "store/QueryRunners.h"
#include "tests/store/MasterDataBuilders.h"

#include <gtest/gtest.h>

using namespace master_data;

namespace report_book {
namespace {
QDate D(int y, int m, int d)
{
    return QDate(y, m, d);
}
}

void Transaction(const QDate& date, int minor, int type, double money, int attribute, const QString& memo, bool card)
{
    // The values follow the column list, not the parameter order: memo comes third. A card payment
    // is stored as -1, anything else as 0, and t_from and t_to are fixed at -1.
    EXPECT_TRUE(ExecuteSQL(QStringLiteral("insert into t_transfer (t_date, t_low, t_memo, t_money, t_type, t_ttype, t_card, t_from, t_to) "
                                          "values (?, ?, ?, ?, ?, ?, ?, -1, -1)"),
                           {date.toString(Qt::ISODate), minor, memo, money, type, attribute, card ? -1 : 0}));
}

void AccountRow(int kind, const QString& name, double money, double value, double plus)
{
    EXPECT_TRUE(ExecuteSQL(QStringLiteral("insert into t_account (a_kind, a_name, a_money, a_valuemoney, a_money_plus) values (?, ?, ?, ?, ?)"),
                           {kind, name, money, value, plus}));
}

void FillTwoYearBook()
{
    const int pay = Major(ItemKind::Income, QStringLiteral("급여"), 1);
    const int salary = Minor(pay, ItemKind::Income, QStringLiteral("월급"), 1);
    const int bonus = Minor(pay, ItemKind::Income, QStringLiteral("상여"), 2);
    const int other = Major(ItemKind::Income, QStringLiteral("기타수입"), 2);
    const int interest = Minor(other, ItemKind::Income, QStringLiteral("이자"), 1);
    const int food = Major(ItemKind::Expense, QStringLiteral("식비"), 1);
    const int lunch = Minor(food, ItemKind::Expense, QStringLiteral("점심"), 1);
    const int dinner = Minor(food, ItemKind::Expense, QStringLiteral("저녁"), 2);
    const int snack = Minor(food, ItemKind::Expense, QStringLiteral("간식"), 3);
    const int home = Major(ItemKind::Expense, QStringLiteral("주거"), 2);
    const int rent = Minor(home, ItemKind::Expense, QStringLiteral("월세"), 1);
    // Shares order 2 with 주거: a report sorted by that order alone could list the two either way.
    const int saving = Major(ItemKind::Expense, QStringLiteral("저축"), 2);
    const int deposit = Minor(saving, ItemKind::Expense, QStringLiteral("적금"), 1);
    const int move = Major(ItemKind::Transfer, QStringLiteral("이체"), 1);
    const int bankMove = Minor(move, ItemKind::Transfer, QStringLiteral("계좌이체"), 1);

    Transaction(D(2023, 1, 25), salary, 0, 3000000, 0);
    Transaction(D(2023, 3, 10), lunch, 1, 12000, 2, QStringLiteral("회사 앞"));
    Transaction(D(2023, 12, 31), dinner, 1, 50000, 3, QString(), true);
    // Falls on the last day of 2023 while the next row opens 2024, so a period bound that is a day
    // off changes the yearly figures. The amount is the only one in the book with a fraction.
    Transaction(D(2023, 12, 31), interest, 0, 1500.5, 1);
    Transaction(D(2024, 1, 1), salary, 0, 3000000, 0);
    Transaction(D(2024, 1, 5), lunch, 1, 8000, 2, QString(), true);
    Transaction(D(2024, 1, 5), dinner, 1, 30000, 4);
    Transaction(D(2024, 1, 20), rent, 1, 500000, 7);
    Transaction(D(2024, 1, 31), deposit, 1, 200000, 8);
    Transaction(D(2024, 2, 1), snack, 1, 4500, 2, QStringLiteral("커피"));
    Transaction(D(2024, 2, 10), bonus, 0, 1000000, 0);
    Transaction(D(2024, 2, 15), bankMove, 2, 100000, 6);
    Transaction(D(2024, 2, 20), rent, 1, 500000, 7);
    Transaction(D(2024, 3, 3), deposit, 1, 200000, 8);
    Transaction(D(2024, 6, 15), snack, 1, 3000, 5);
    Transaction(D(2024, 12, 31), lunch, 1, 10000, 2);
    Transaction(D(2024, 12, 31), -1, 1, 7000, 2);

    const int cash = Kind(QStringLiteral("현금"), AccType::General, 1);
    const int bank = Kind(QStringLiteral("은행"), AccType::BankAccount, 2);
    const int invest = Kind(QStringLiteral("투자"), AccType::General, 3);
    const int card = Kind(QStringLiteral("카드"), AccType::CreditCard, 4);
    const int loan = Kind(QStringLiteral("대출"), AccType::General, 5);
    const int gone = Kind(QStringLiteral("옛종류"), AccType::General, 6);
    AccountRow(cash, QStringLiteral("지갑"), 150000);
    AccountRow(bank, QStringLiteral("급여통장"), 2000000);
    // With a zero balance, only the additional 50,000 counts, and only in the long-term total.
    AccountRow(bank, QStringLiteral("적금통장"), 0, 0, 50000);
    AccountRow(bank, QStringLiteral("빈통장"), 0);
    AccountRow(bank, QStringLiteral("정기예금"), 1000000, 0, 30000);
    AccountRow(invest, QStringLiteral("주식"), 1000000, 1200000);
    AccountRow(card, QStringLiteral("신용카드"), -300000);
    AccountRow(loan, QStringLiteral("전세대출"), -5000000);
    AccountRow(gone, QStringLiteral("옛계좌"), 70000);
    // Deleted after its account is in, which leaves that account pointing at a kind that is gone.
    // Its 70,000 still count: capital is 150,000 + 2,000,000 + 1,000,000 + 1,000,000 + 70,000 =
    // 4,220,000.
    EXPECT_TRUE(DeleteAccType(gone));
}
}
