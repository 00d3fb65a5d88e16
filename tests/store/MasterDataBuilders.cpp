/*
 * Fills a book with rows for the tests, mostly through the store's own insert functions, so that a
 * row comes with whatever those functions add to it. A builder fills in the record or the
 * arguments, calls the insert and hands back the key it got. The checks are EXPECT because ASSERT
 * works only in functions that return void; after a failed insert the test therefore runs on.
 */
#include "tests/store/MasterDataBuilders.h"

#include "platform/Numbers.h"
#include "store/AccountStore.h"
#include "store/AutoStore.h"
#include "store/CategoryStore.h"
#include "store/CTransactionGuard.h"
#include "store/DataHelpers.h"
#include "store/QueryRunners.h"
#include "store/TransferStore.h"

namespace master_data {
int Kind(const QString& name, int type, int order)
{
    int key = -1;
    EXPECT_TRUE(InsertAccType(name, type, order, &key)) << name.toStdString();
    return key;
}

int Account(int kind, const QString& name, double money)
{
    _tagAccount account;
    account.kind = kind;
    account.name = name;
    account.money = money;
    int key = -1;
    EXPECT_TRUE(InsertAccount(&key, account)) << name.toStdString();
    return key;
}

int Major(int kind, const QString& name, int order)
{
    int key = -1;
    // The first -1 stands where Minor passes the key of its major category: a major one has no
    // parent.
    EXPECT_TRUE(InsertItem(kind, name, &key, order, -1, -1, QString())) << name.toStdString();
    return key;
}

int Minor(int major, int kind, const QString& name, int order, int uses)
{
    int key = -1;
    EXPECT_TRUE(InsertItem(kind, name, &key, order, major, -1, QString())) << name.toStdString();
    // The insert takes no use count, so a positive one is written afterwards.
    if (uses > 0) {
        EXPECT_TRUE(ExecuteSQL(QStringLiteral("update t_item set it_use=? where it_key=?"), {uses, key}));
    }
    return key;
}

void Transaction(const QDate& date, int minorKey, int type, double money, int attribute)
{
    // Plain SQL with both accounts at -1, so InsertTransfer is not involved; Booking is the way
    // through it.
    EXPECT_TRUE(ExecuteSQL(QStringLiteral("insert into t_transfer (t_date, t_low, t_money, t_type, t_ttype, t_from, t_to) values (?, ?, ?, ?, ?, -1, -1)"),
                           {date.toString(Qt::ISODate), minorKey, money, type, attribute}));
}

int Booking(const QDate& date, int type, int minorKey, double money, int from, int to, int attribute, const QString& memo)
{
    _tagTransfer t;
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    t.type = type;
    t.ttype = attribute;
    t.low = minorKey;
    t.money = money;
    t.from = from;
    t.to = to;
    t.memo = memo;
    EXPECT_TRUE(InsertTransfer(t)) << memo.toStdString();
    return t.key;
}

int Schedule(int type, const QString& packed, const QString& next, int x, int y, int hori, bool paused)
{
    _tagAuto schedule;
    schedule.type = type;
    schedule.datas = packed;
    schedule.next = next;
    schedule.x = x;
    schedule.y = y;
    schedule.hori = hori;
    schedule.paused = paused ? 1 : 0;
    EXPECT_TRUE(InsertAuto(schedule)) << packed.toStdString();
    return schedule.key;
}

_tagTransfer InstalmentPurchase(const QDate& date, double total, int months, const QString& rate, const QString& memo, int card, int minorKey)
{
    _tagTransfer p;
    p.year = date.year();
    p.month = date.month();
    p.day = date.day();
    p.type = TransType::Expense;
    p.ttype = 2;
    p.from = card;
    p.low = minorKey;
    p.halbu = months;
    p.halburate = rate;
    const double monthly = RoundHalfAway(total / months);
    // The amount is built from the monthly payment and need not equal total; total itself goes
    // into the memo text and to the series.
    p.money = InstalmentTotal(monthly, months, rate);
    p.memo = memo + QLatin1Char('(') + InstalmentText(1, months, FormatMoney(total, true), rate) + QLatin1Char(')');
    // Commit comes last, after both the purchase and its series are written. The series gets the
    // memo without the instalment text in brackets.
    CTransactionGuard guard;
    EXPECT_TRUE(InsertTransfer(p));
    EXPECT_TRUE(InsertInstalmentAuto(p, memo, monthly, total));
    EXPECT_TRUE(guard.Commit());
    return p;
}
}
