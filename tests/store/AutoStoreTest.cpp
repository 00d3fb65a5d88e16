#include "platform/Clock.h"
#include "platform/COption.h"
#include "platform/FileOps.h"
#include "platform/Messages.h"
#include "platform/WriteFaults.h"
#include "store/AccountStore.h"
#include "store/AutoStore.h"
#include "store/CTransactionGuard.h"
#include "store/PackedText.h"
#include "store/QueryRunners.h"
#include "store/TransferStore.h"
#include "tests/store/MasterDataBuilders.h"
#include "tests/support/DataChangedCounter.h"
#include "tests/support/MemoryList.h"
#include "tests/support/MessageBoxRecorder.h"

#include <QScopeGuard>
#include <cerrno>
#include <functional>

using book_fixture::Rows;

namespace {
void SetToday(int year, int month, int day)
{
    Clock::SetFixed(QDateTime(QDate(year, month, day), QTime(9, 0)));
}

// A list with the five columns of the scheduled-transaction list.
MemoryList AutoList()
{
    MemoryList list;
    for (int i = 0; i < 5; ++i)
        list.InsertColumn(i, QString(), IListControl::AlignLeft, -1);
    return list;
}

_tagTransfer Unpacked(const QString& text)
{
    _tagTransfer transfer;
    UnpackTransText(text, transfer);
    return transfer;
}

// The due date a list row shows.
QDate ListedDue(const IListControl& list, int row)
{
    return QDate::fromString(list.GetItemText(row, 3), Qt::ISODate);
}

// A book with a credit card and a bank account.
class AutoStore : public MasterDataTest
{
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        using namespace master_data;
        card = Account(Kind(QStringLiteral("신용카드"), AccType::CreditCard), QStringLiteral("O'카드"));
        bank = Account(Kind(QStringLiteral("통장"), AccType::BankAccount), QStringLiteral("월급통장"), 1000000);
    }
    void TearDown() override
    {
        Clock::Reset();
        MasterDataTest::TearDown();
    }

    // An expense template paid from the bank.
    QString Template(const QString& title, const QString& memo, double money) const
    {
        _tagTransfer t;
        t.memo = memo;
        t.money = money;
        t.from = bank;
        t.ttype = 7;
        return PackTransText(title, t);
    }

    // Stores a recurring expense schedule.
    int Recurring(const QString& next, int x, int y, int hori = 0, bool paused = false, const QString& datas = {}) const
    {
        const int key = master_data::Schedule(TransType::Expense, datas.isEmpty() ? Template(QStringLiteral("월세"), QStringLiteral("집세"), 500000) : datas,
                                              next, x, y, hori, paused);
        EXPECT_GT(key, 0);
        return key;
    }

    _tagTransfer Purchase(const QDate& date, double total, int months, const QString& rate, const QString& memo) const
    {
        return master_data::InstalmentPurchase(date, total, months, rate, memo, card, 17);
    }

    QString DueRows() const
    {
        MemoryList list = AutoList();
        QStringList texts;
        EXPECT_TRUE(FillAutoList(false, &list, true, &texts));
        EXPECT_EQ(texts.size(), list.GetItemCount());
        QStringList rows;
        for (int i = 0; i < list.GetItemCount(); ++i)
            rows << QStringLiteral("%1:").arg(list.GetItemData(i)) + list.rows[i].texts.join(QLatin1Char('|'));
        return rows.join(QLatin1Char('\n'));
    }

    // Books every due row the way the due list does, but the rows left unticked, and returns how
    // many were booked.
    int BookDue(const QList<int>& unticked = {}) const
    {
        QStringList texts;
        MemoryList list = AutoList();
        EXPECT_TRUE(FillAutoList(false, &list, true, &texts));
        int booked = 0;
        for (int i = 0; i < list.GetItemCount(); ++i) {
            if (unticked.contains(i))
                continue;
            _tagTransfer t = Unpacked(texts[i]);
            if (BookAuto(static_cast<int>(list.GetItemData(i)), ListedDue(list, i), t) == AutoBooking::Booked)
                ++booked;
        }
        return booked;
    }

    QString Money(int account) const { return Rows(QStringLiteral("select a_money from t_account where a_key=%1").arg(account)); }

    int card = -1;
    int bank = -1;
};
}

TEST(AutoStoreRules, InstalmentInterestAndPeriodTexts)
{
    struct Interest {
        const char* rate;
        int months;
        double expected;
    };
    const Interest interest[] = {
        {"12", 5, 105000}, {"12", 6, 106000}, {"12.5", 5, 105000}, {" 24%", 1, 102000},
        {"", 5, 100000},   {"0", 5, 100000},  {"abc", 5, 100000},  {"-12", 5, 100000},
        // Rounded once to the book's four decimals, halves away from zero: what is asked is booked.
        {"7", 5, 102916.6667}, {"7", 4, 102333.3333}, {"5", 1, 100416.6667}, {"3", 1, 100250},
    };
    for (const Interest& c : interest)
        EXPECT_EQ(InstalmentTotal(100000, c.months, QString::fromUtf8(c.rate)), c.expected) << c.rate << " " << c.months;

    struct Period {
        int x, y;
        const char* text;
    };
    const Period periods[] = {
        {1, 25, "1개월마다 25일"}, {3, 0, "3개월마다 마직막날"}, {0, 10, "10일 마다"},  {102, 5, "2주마다 금요일"},
        {101, 0, "1주마다 일요일"}, {101, 6, "1주마다 토요일"},   {102, 7, "2주마다"}, {103, -1, "3주마다"},
    };
    for (const Period& c : periods)
        EXPECT_EQ(AutoPeriodText(c.x, c.y).toStdString(), c.text) << c.x << "," << c.y;
}

// A purchase of 600,000 on January 31st in six months at 12%: the first payment is booked with the
// purchase, the other five come due month by month with the interest on what is left, and the
// last one ends the series.
TEST_F(AutoStore, InstalmentPurchaseBooksTheRemainingPaymentsWhenDue)
{
    const _tagTransfer purchase = Purchase(QDate(2024, 1, 31), 600000, 6, QStringLiteral("12"), QStringLiteral("노트북"));
    EXPECT_EQ(purchase.money, 106000);
    EXPECT_EQ(Rows(QStringLiteral("select a_mode, a_type, a_x, a_y, a_next, a_hori, a_a1, a_count, a_halbukey, a_s1, a_s2 from t_auto")),
              QStringLiteral("1|1|1|31|2024-02-29 00:00:00|0|6|5|%1|12|600,000").arg(purchase.key));
    QString series;
    ASSERT_TRUE(SelectValue(QStringLiteral("select a_key from t_auto"), series));
    const int key = series.toInt();

    SetToday(2024, 2, 28);
    EXPECT_EQ(DueRows(), QString());

    struct Payment {
        QDate due;
        const char* row;
    };
    const Payment payments[] = {
        {QDate(2024, 2, 29), "할부|노트북|105,000|2024-02-29|2/6개월 600,000 12%"},
        {QDate(2024, 3, 31), "할부|노트북|104,000|2024-03-31|3/6개월 600,000 12%"},
        {QDate(2024, 4, 30), "할부|노트북|103,000|2024-04-30|4/6개월 600,000 12%"},
        {QDate(2024, 5, 31), "할부|노트북|102,000|2024-05-31|5/6개월 600,000 12%"},
        {QDate(2024, 6, 30), "할부|노트북|101,000|2024-06-30|6/6개월 600,000 12%"},
    };
    for (const Payment& p : payments) {
        SCOPED_TRACE(p.due.toString(Qt::ISODate).toStdString());
        SetToday(p.due.year(), p.due.month(), p.due.day());
        EXPECT_EQ(DueRows(), QStringLiteral("%1:").arg(key) + QString::fromUtf8(p.row));
        MemoryList instalments = AutoList();
        EXPECT_TRUE(FillAutoList(true, &instalments, false, nullptr));
        EXPECT_EQ(instalments.GetItemCount(), 1);
        EXPECT_EQ(BookDue(), 1);
        EXPECT_EQ(DueRows(), QString()) << "booked once a day";
    }
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_auto")), QStringLiteral("0"));
    MemoryList instalments = AutoList();
    EXPECT_TRUE(FillAutoList(true, &instalments, false, nullptr));
    EXPECT_EQ(instalments.GetItemCount(), 0);

    EXPECT_EQ(Rows(QStringLiteral("select t_date, t_low, t_money, t_type, t_ttype, t_from, t_card, t_memo from t_transfer order by t_date")),
              QStringLiteral("2024-01-31 00:00:00|17|106000|1|2|%1|T|노트북(1/6개월 600,000 12%)\n"
                             "2024-02-29 00:00:00|17|105000|1|2|%1|T|노트북(2/6개월 600,000 12%)\n"
                             "2024-03-31 00:00:00|17|104000|1|2|%1|T|노트북(3/6개월 600,000 12%)\n"
                             "2024-04-30 00:00:00|17|103000|1|2|%1|T|노트북(4/6개월 600,000 12%)\n"
                             "2024-05-31 00:00:00|17|102000|1|2|%1|T|노트북(5/6개월 600,000 12%)\n"
                             "2024-06-30 00:00:00|17|101000|1|2|%1|T|노트북(6/6개월 600,000 12%)")
                  .arg(card));
    EXPECT_EQ(Money(card), QStringLiteral("-621000"));
}

// The entry dialog stores the purchase and its series in its own unit: undone together.
TEST_F(AutoStore, InstalmentSeriesFollowsTheCallersUnit)
{
    _tagTransfer p;
    p.year = 2024;
    p.month = 5;
    p.day = 10;
    p.type = TransType::Expense;
    p.from = card;
    p.money = 50000;
    p.halbu = 3;
    {
        CTransactionGuard guard;
        ASSERT_TRUE(InsertTransfer(p));
        ASSERT_TRUE(InsertInstalmentAuto(p, QStringLiteral("가방"), 50000, 150000));
        EXPECT_EQ(Rows(QStringLiteral("select a_next, a_count from t_auto")), QStringLiteral("2024-06-10 00:00:00|2"));
    }
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_auto")), QStringLiteral("0"));
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_transfer")), QStringLiteral("0"));

    _tagTransfer unstored = p;
    unstored.key = -1;
    EXPECT_FALSE(InsertInstalmentAuto(unstored, QStringLiteral("가방"), 50000, 150000));
    _tagTransfer lumpSum = p;
    lumpSum.key = 5;
    lumpSum.halbu = 0;
    EXPECT_FALSE(InsertInstalmentAuto(lumpSum, QStringLiteral("가방"), 50000, 150000));
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_auto")), QStringLiteral("0"));
}

TEST_F(AutoStore, EndlessMonthlyScheduleIsOfferedWhenDueAndMovedOn)
{
    const int rent = Recurring(QStringLiteral("#3/25/2024#"), 1, 25);
    EXPECT_EQ(Rows(QStringLiteral("select a_mode, a_type, a_x, a_y, a_next, a_hori, a_count from t_auto")),
              QStringLiteral("0|1|1|25|2024-03-25 00:00:00|0|-1"));

    SetToday(2024, 3, 24);
    EXPECT_EQ(DueRows(), QString());
    MemoryList recurring = AutoList();
    QStringList texts;
    ASSERT_TRUE(FillAutoList(false, &recurring, false, &texts));
    ASSERT_EQ(recurring.GetItemCount(), 1);
    EXPECT_EQ(recurring.rows[0].texts.join(QLatin1Char('|')), QStringLiteral("지출|월세|500,000|2024-03-25|1개월마다 25일"));
    EXPECT_EQ(texts, QStringList{Template(QStringLiteral("월세"), QStringLiteral("집세"), 500000)});

    // Offered on its day and on every later day until it is booked; booked on the day it was due.
    for (int day : {25, 27}) {
        SetToday(2024, 3, day);
        EXPECT_EQ(DueRows(), QStringLiteral("%1:지출|월세|500,000|2024-03-25|1개월마다 25일").arg(rent));
    }
    EXPECT_EQ(BookDue(), 1);
    EXPECT_EQ(DueRows(), QString());
    EXPECT_EQ(Rows(QStringLiteral("select a_next, a_count from t_auto")), QStringLiteral("2024-04-25 00:00:00|-1"));
    EXPECT_EQ(Rows(QStringLiteral("select t_date, t_money, t_type, t_ttype, t_from, t_memo from t_transfer")),
              QStringLiteral("2024-03-25 00:00:00|500000|1|7|%1|집세").arg(bank));
    EXPECT_EQ(Money(bank), QStringLiteral("500000"));

    // The row listed as due on March 25th again (a double click, a second list): refused, so
    // April's payment is not booked early.
    _tagTransfer again = Unpacked(texts[0]);
    EXPECT_EQ(BookAuto(rent, QDate(2024, 3, 25), again), AutoBooking::NotDue);
    EXPECT_EQ(BookAuto(rent, QDate(2024, 3, 25), again, QDate(2024, 3, 27)), AutoBooking::NotDue);
    EXPECT_EQ(Rows(QStringLiteral("select a_next from t_auto")), QStringLiteral("2024-04-25 00:00:00"));
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_transfer")), QStringLiteral("1"));

    // Entered today ahead of its date: booked today, moved one period on from its own date.
    _tagTransfer early = Unpacked(texts[0]);
    ASSERT_EQ(BookAuto(rent, QDate(2024, 4, 25), early, QDate(2024, 3, 27)), AutoBooking::Booked);
    EXPECT_GT(early.key, 0);
    EXPECT_EQ(Rows(QStringLiteral("select a_next, a_count from t_auto")), QStringLiteral("2024-05-25 00:00:00|-1"));
    EXPECT_EQ(Rows(QStringLiteral("select t_date from t_transfer where t_key=%1").arg(early.key)), QStringLiteral("2024-03-27 00:00:00"));
}

// A schedule not entered for months comes once for each date it was due, in date order, each
// booked on its own day; the next login offers only what is still due, so nothing is booked twice.
// A date left unticked before a booked one is passed over; one left after them comes again.
TEST_F(AutoStore, EveryMissedDateComesAtOneLoginAndIsBookedOnce)
{
    struct Case {
        const char* name;
        bool instalment;  // else the rent, every month on the 25th from 2024-01-25
        QDate today;
        QList<int> unticked; // rows of the first login's list left unticked
        const char* rows;    // the first login's list: due date|amount|period
        const char* booked;  // t_date|t_money|t_memo of every booking after both logins
        const char* after;   // a_next|a_count after both logins, empty when the series ended
    };
    const Case cases[] = {
        {"rent two months behind", false, QDate(2024, 2, 26), {},
         "2024-01-25|500,000|1개월마다 25일\n2024-02-25|500,000|1개월마다 25일",
         "2024-01-25|500000|집세\n2024-02-25|500000|집세", "2024-03-25 00:00:00|-1"},
        {"rent three months behind", false, QDate(2024, 3, 25), {},
         "2024-01-25|500,000|1개월마다 25일\n2024-02-25|500,000|1개월마다 25일\n2024-03-25|500,000|1개월마다 25일",
         "2024-01-25|500000|집세\n2024-02-25|500000|집세\n2024-03-25|500000|집세", "2024-04-25 00:00:00|-1"},
        {"rent, the middle month skipped", false, QDate(2024, 3, 25), {1},
         "2024-01-25|500,000|1개월마다 25일\n2024-02-25|500,000|1개월마다 25일\n2024-03-25|500,000|1개월마다 25일",
         "2024-01-25|500000|집세\n2024-03-25|500000|집세", "2024-04-25 00:00:00|-1"},
        {"rent, the last month left for the next login", false, QDate(2024, 3, 25), {2},
         "2024-01-25|500,000|1개월마다 25일\n2024-02-25|500,000|1개월마다 25일\n2024-03-25|500,000|1개월마다 25일",
         "2024-01-25|500000|집세\n2024-02-25|500000|집세\n2024-03-25|500000|집세", "2024-04-25 00:00:00|-1"},
        {"instalments two behind", true, QDate(2024, 3, 10), {},
         "2024-02-10|105,000|2/6개월 600,000 12%\n2024-03-10|104,000|3/6개월 600,000 12%",
         "2024-01-10|106000|TV(1/6개월 600,000 12%)\n2024-02-10|105000|TV(2/6개월 600,000 12%)\n2024-03-10|104000|TV(3/6개월 600,000 12%)",
         "2024-04-10 00:00:00|3"},
        {"instalments three behind, the second skipped", true, QDate(2024, 4, 30), {1},
         "2024-02-10|105,000|2/6개월 600,000 12%\n2024-03-10|104,000|3/6개월 600,000 12%\n2024-04-10|103,000|4/6개월 600,000 12%",
         "2024-01-10|106000|TV(1/6개월 600,000 12%)\n2024-02-10|105000|TV(2/6개월 600,000 12%)\n2024-04-10|103000|TV(4/6개월 600,000 12%)",
         "2024-05-10 00:00:00|2"},
        {"a whole series behind ends it", true, QDate(2024, 12, 31), {},
         "2024-02-10|105,000|2/6개월 600,000 12%\n2024-03-10|104,000|3/6개월 600,000 12%\n2024-04-10|103,000|4/6개월 600,000 12%\n"
         "2024-05-10|102,000|5/6개월 600,000 12%\n2024-06-10|101,000|6/6개월 600,000 12%",
         "2024-01-10|106000|TV(1/6개월 600,000 12%)\n2024-02-10|105000|TV(2/6개월 600,000 12%)\n2024-03-10|104000|TV(3/6개월 600,000 12%)\n"
         "2024-04-10|103000|TV(4/6개월 600,000 12%)\n2024-05-10|102000|TV(5/6개월 600,000 12%)\n2024-06-10|101000|TV(6/6개월 600,000 12%)",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(book_fixture::Run({QStringLiteral("delete from t_auto"), QStringLiteral("delete from t_transfer")}));
        if (c.instalment)
            Purchase(QDate(2024, 1, 10), 600000, 6, QStringLiteral("12"), QStringLiteral("TV"));
        else
            Recurring(QStringLiteral("2024-01-25"), 1, 25);
        const int key = Rows(QStringLiteral("select a_key from t_auto")).toInt();
        SetToday(c.today.year(), c.today.month(), c.today.day());
        MemoryList list = AutoList();
        ASSERT_TRUE(FillAutoList(false, &list, true, nullptr));
        QStringList rows;
        for (int i = 0; i < list.GetItemCount(); ++i) {
            EXPECT_EQ(list.GetItemData(i), key);
            rows << QStringList{list.GetItemText(i, 3), list.GetItemText(i, 2), list.GetItemText(i, 4)}.join(QLatin1Char('|'));
        }
        EXPECT_EQ(rows.join(QLatin1Char('\n')), QString::fromUtf8(c.rows));

        const int listed = static_cast<int>(rows.size());
        const qsizetype trailing = c.unticked.contains(listed - 1) ? 1 : 0;
        EXPECT_EQ(BookDue(c.unticked), listed - c.unticked.size());
        // The next login: what was left after the booked dates, then nothing.
        EXPECT_EQ(BookDue(), trailing);
        EXPECT_EQ(DueRows(), QString());
        EXPECT_EQ(BookDue(), 0);
        EXPECT_EQ(Rows(QStringLiteral("select t_date, t_money, t_memo from t_transfer order by t_date")).remove(QStringLiteral(" 00:00:00")),
                  QString::fromUtf8(c.booked));
        EXPECT_EQ(Rows(QStringLiteral("select a_next, a_count from t_auto")), QString::fromUtf8(c.after));
    }
}

// A booking names its date: a date before the stored one was booked already, a later one must be
// one of the schedule's dates, due by today and within the payments left.
TEST_F(AutoStore, ABookingOfAnotherThanTheStoredDateMustBeDue)
{
    const int rent = Recurring(QStringLiteral("2024-01-25"), 1, 25);
    Purchase(QDate(2024, 1, 10), 300000, 3, QString(), QStringLiteral("TV"));
    const int series = Rows(QStringLiteral("select a_key from t_auto where a_mode=1")).toInt();
    SetToday(2024, 6, 30);
    const QString before = Rows(QStringLiteral("select * from t_auto")) + Rows(QStringLiteral("select * from t_transfer"));
    struct Case {
        const char* name;
        int key;
        QDate listed;
        AutoBooking outcome;
    };
    const Case refused[] = {
        {"before the stored date", rent, QDate(2023, 12, 25), AutoBooking::NotDue},
        {"not a date of the schedule", rent, QDate(2024, 2, 26), AutoBooking::Failed},
        {"not due yet", rent, QDate(2024, 7, 25), AutoBooking::Failed},
        {"past the last payment", series, QDate(2024, 4, 10), AutoBooking::Failed},
        {"a schedule that is gone", rent + series + 1, QDate(2024, 1, 25), AutoBooking::NotDue},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        _tagTransfer t = Unpacked(Template(QStringLiteral("월세"), QStringLiteral("집세"), 500000));
        EXPECT_EQ(BookAuto(c.key, c.listed, t), c.outcome);
        EXPECT_EQ(Rows(QStringLiteral("select * from t_auto")) + Rows(QStringLiteral("select * from t_transfer")), before);
    }
    _tagTransfer last = Unpacked(Template(QStringLiteral("TV"), QStringLiteral("TV"), 100000));
    ASSERT_EQ(BookAuto(series, QDate(2024, 3, 10), last), AutoBooking::Booked);
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_auto where a_key=%1").arg(series)), QStringLiteral("0")) << "the last payment ends the series";
}

// The due list and the booking walk a schedule's dates alike: every date the list offers is
// booked on that date, the schedule is then due on the date after the last one offered, and a
// date past what the list offered (not due yet, past a series' end, past the most one list
// holds) is never booked.
TEST_F(AutoStore, WhatTheDueListOffersIsWhatIsBooked)
{
    struct Case {
        const char* name;
        const char* next;  // the first due date, or the date of a purchase paid in months
        int x, y, hori;
        int months;
        QDate today;
    };
    const Case cases[] = {
        {"every month on the 31st, next business day", "2024-01-31", 1, 31, 1, 0, QDate(2024, 7, 15)},
        {"every 10 days, previous business day", "2024-05-01", 0, 10, 2, 0, QDate(2024, 7, 15)},
        {"every 2 weeks on Friday", "2024-05-03", 102, 5, 0, 0, QDate(2024, 7, 15)},
        {"a series behind and past its end", "2024-01-31", 1, 31, 0, 6, QDate(2024, 12, 31)},
        {"every day for three years", "2021-01-01", 0, 1, 0, 0, QDate(2024, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(book_fixture::Run({QStringLiteral("delete from t_auto"), QStringLiteral("delete from t_transfer")}));
        if (c.months > 0)
            Purchase(QDate::fromString(QString::fromUtf8(c.next), Qt::ISODate), 600000, c.months, QString(), QStringLiteral("TV"));
        else
            Recurring(QString::fromUtf8(c.next), c.x, c.y, c.hori);
        const int key = Rows(QStringLiteral("select a_key from t_auto")).toInt();
        SetToday(c.today.year(), c.today.month(), c.today.day());
        MemoryList list = AutoList();
        QStringList texts;
        ASSERT_TRUE(FillAutoList(false, &list, true, &texts));
        QList<QDate> offered;
        for (int i = 0; i < list.GetItemCount(); ++i)
            offered << ListedDue(list, i);
        ASSERT_FALSE(offered.isEmpty());
        QDate beyond = offered.last();
        AdvanceDueDate(beyond, c.x, c.y, c.hori);

        const QString before = Rows(QStringLiteral("select * from t_auto")) + Rows(QStringLiteral("select * from t_transfer"));
        _tagTransfer t = Unpacked(texts.last());
        EXPECT_NE(BookAuto(key, beyond, t), AutoBooking::Booked) << beyond.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(Rows(QStringLiteral("select * from t_auto")) + Rows(QStringLiteral("select * from t_transfer")), before);
        if (offered.size() == kMaxDueDates) {
            // Booking every one of them would take long: the last one offered, in a unit undone.
            EXPECT_LE(beyond, c.today) << "more dates are due than one list holds";
            CTransactionGuard undone;
            EXPECT_EQ(BookAuto(key, offered.last(), t), AutoBooking::Booked);
            continue;
        }

        for (int i = 0; i < offered.size(); ++i) {
            t = Unpacked(texts[i]);
            EXPECT_EQ(BookAuto(key, offered[i], t), AutoBooking::Booked) << i;
        }
        QStringList expected;
        for (const QDate& date : offered)
            expected << date.toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
        const QString purchase = c.months > 0 ? Rows(QStringLiteral("select min(t_key) from t_transfer")) : QStringLiteral("0");
        EXPECT_EQ(Rows(QStringLiteral("select t_date from t_transfer where t_key<>%1 order by t_key").arg(purchase)), expected.join(QLatin1Char('\n')));
        EXPECT_EQ(Rows(QStringLiteral("select a_next from t_auto")),
                  c.months > 0 ? QString() : beyond.toString(Qt::ISODate) + QStringLiteral(" 00:00:00"));
        EXPECT_EQ(DueRows(), QString());
    }
}

// A due date the holiday rule moved steps on from the schedule's own day: every month on the 31st,
// next business day: due Monday 2024-04-01 (March 31st is a Sunday), then April 30th, not May.
TEST_F(AutoStore, ShiftedDueDateStepsOnFromTheSchedulesDay)
{
    const int key = Recurring(QStringLiteral("2024-04-01"), 1, 31, 1);
    SetToday(2024, 4, 1);
    EXPECT_EQ(BookDue(), 1);
    EXPECT_EQ(Rows(QStringLiteral("select a_next from t_auto where a_key=%1").arg(key)), QStringLiteral("2024-04-30 00:00:00"));
    EXPECT_EQ(Rows(QStringLiteral("select t_date from t_transfer")), QStringLiteral("2024-04-01 00:00:00"));
}

TEST_F(AutoStore, PausedSchedulesAreListedButNeverDue)
{
    SetToday(2024, 3, 1);
    const int weekly = Recurring(QStringLiteral("#2/1/2024#"), 102, 5, 0, true);
    const int daily = Recurring(QStringLiteral("#2/1/2024#"), 0, 10);
    EXPECT_EQ(Rows(QStringLiteral("select a_key, a_count from t_auto order by a_key")), QStringLiteral("%1|0\n%2|-1").arg(weekly).arg(daily));
    EXPECT_EQ(DueRows(), QStringLiteral("%1:지출|월세|500,000|2024-02-01|10일 마다\n%1:지출|월세|500,000|2024-02-11|10일 마다\n"
                                        "%1:지출|월세|500,000|2024-02-21|10일 마다")
                             .arg(daily));

    MemoryList recurring = AutoList();
    ASSERT_TRUE(FillAutoList(false, &recurring, false, nullptr));
    EXPECT_EQ(recurring.GetItemCount(), 2);
    EXPECT_EQ(recurring.GetItemText(0, 4), QStringLiteral("2주마다 금요일"));

    _tagAuto schedule;
    _tagTransfer t;
    ASSERT_TRUE(GetAuto(weekly, schedule, &t));
    EXPECT_EQ(schedule.paused, 1);
    EXPECT_EQ(schedule.count, 0);
    EXPECT_EQ(schedule.next, QStringLiteral("2024-02-01"));
    EXPECT_EQ(t.memo, QStringLiteral("집세"));
    EXPECT_EQ(t.from, bank);
    schedule.paused = 0;
    ASSERT_TRUE(UpdateAuto(weekly, schedule, schedule.datas));
    EXPECT_EQ(Rows(QStringLiteral("select a_count from t_auto where a_key=%1").arg(weekly)), QStringLiteral("-1"));
    // The weekly schedule moves two weeks on to its Friday, from Thursday 02-01 to 02-16.
    MemoryList due = AutoList();
    ASSERT_TRUE(FillAutoList(false, &due, true, nullptr));
    QStringList dates;
    for (int i = 0; i < due.GetItemCount(); ++i)
        dates << QStringLiteral("%1 %2").arg(due.GetItemData(i) == weekly ? QStringLiteral("weekly") : QStringLiteral("daily"), due.GetItemText(i, 3));
    EXPECT_EQ(dates, (QStringList{QStringLiteral("weekly 2024-02-01"), QStringLiteral("daily 2024-02-01"), QStringLiteral("daily 2024-02-11"),
                                  QStringLiteral("weekly 2024-02-16"), QStringLiteral("daily 2024-02-21"), QStringLiteral("weekly 2024-03-01")}));
    EXPECT_EQ(BookDue(), 6);
    EXPECT_EQ(Rows(QStringLiteral("select a_next from t_auto order by a_key")), QStringLiteral("2024-03-15 00:00:00\n2024-03-02 00:00:00"));
}

TEST_F(AutoStore, ListsOrderAndEmptyCases)
{
    SetToday(2024, 1, 1);
    QStringList texts;
    EXPECT_TRUE(FillAutoList(false, nullptr, true, &texts));
    EXPECT_TRUE(texts.isEmpty());

    _tagTransfer blank;
    const int a = Recurring(QStringLiteral("#2/1/2024#"), 1, 0, 0, false, PackTransText(QStringLiteral("금액 없음"), blank));
    const int b = Recurring(QStringLiteral("#2/1/2024#"), 1, 1);
    Purchase(QDate(2024, 1, 15), 30000, 3, QString(), QStringLiteral("신발"));

    MemoryList recurring = AutoList();
    ASSERT_TRUE(FillAutoList(false, &recurring, false, nullptr));
    ASSERT_EQ(recurring.GetItemCount(), 2);
    EXPECT_EQ(recurring.GetItemText(0, 2), QStringLiteral("0"));
    EXPECT_EQ(recurring.GetItemText(0, 4), QStringLiteral("1개월마다 마직막날"));

    // Reordered: the list keeps the new order.
    MemoryList reordered;
    reordered.InsertItem(0, QString());
    reordered.SetItemData(0, b);
    reordered.InsertItem(1, QString());
    reordered.SetItemData(1, a);
    EXPECT_TRUE(SetAutoOrder(reordered));
    ASSERT_TRUE(FillAutoList(false, &recurring, false, nullptr));
    ASSERT_EQ(recurring.GetItemCount(), 2);
    EXPECT_EQ(recurring.GetItemData(0), b);
    EXPECT_EQ(recurring.GetItemData(1), a);

    MemoryList instalments = AutoList();
    ASSERT_TRUE(FillAutoList(true, &instalments, false, nullptr));
    ASSERT_EQ(instalments.GetItemCount(), 1);
    EXPECT_EQ(instalments.rows[0].texts.join(QLatin1Char('|')), QStringLiteral("할부|신발|10,000|2024-02-15|2/3개월 30,000"));

    _tagAuto missing;
    bool found = true;
    EXPECT_TRUE(GetAuto(b + 100, missing, nullptr, &found));
    EXPECT_FALSE(found);
    EXPECT_EQ(missing.key, -1);
    EXPECT_FALSE(UpdateAuto(b + 100, missing, QString()));
    EXPECT_TRUE(DeleteAuto(a));
    ASSERT_TRUE(FillAutoList(false, &recurring, false, nullptr));
    EXPECT_EQ(recurring.GetItemCount(), 1);
}

// Booking a due schedule and moving it on are one unit: a failure at any step, also one after
// the booking, leaves neither the booking nor the move.
TEST_F(AutoStore, FailureLeavesNeitherTheBookingNorTheMove)
{
    SetToday(2024, 7, 1);
    const int rent = Recurring(QStringLiteral("#6/25/2024#"), 1, 25);
    Purchase(QDate(2024, 5, 20), 200000, 2, QStringLiteral("10"), QStringLiteral("last"));
    Purchase(QDate(2024, 5, 21), 300000, 3, QStringLiteral("10"), QStringLiteral("middle"));
    const auto snapshot = [] {
        return Rows(QStringLiteral("select * from t_transfer")) + QLatin1Char('\n') + Rows(QStringLiteral("select * from t_auto")) + QLatin1Char('\n')
            + Rows(QStringLiteral("select a_key, a_money from t_account"));
    };
    const QString before = snapshot();
    QStringList texts;
    MemoryList due = AutoList();
    ASSERT_TRUE(FillAutoList(false, &due, true, &texts));
    ASSERT_EQ(due.GetItemCount(), 3);
    const auto book = [&](const char* title) {
        for (int i = 0; i < due.GetItemCount(); ++i) {
            if (due.GetItemText(i, 1) == QString::fromUtf8(title)) {
                _tagTransfer t = Unpacked(texts[i]);
                return BookAuto(static_cast<int>(due.GetItemData(i)), ListedDue(due, i), t) == AutoBooking::Booked;
            }
        }
        ADD_FAILURE() << "no due row " << title;
        return false;
    };

    struct Case {
        const char* name;
        const char* title;    // the due row booked
        const char* failing;  // the start of the statement that fails
    };
    const Case cases[] = {
        {"recurring moved on", "월세", "update t_auto"},
        {"instalment counted down", "middle", "update t_auto"},
        {"last instalment deleted", "last", "delete from t_auto"},
        {"booking", "월세", "insert into t_transfer"},
        {"balance", "middle", "update  t_account"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString failing = QString::fromUtf8(c.failing);
        bool hit = false;
        g_db.SetFailureInjection([&](const QString& statement) { return statement.startsWith(failing) && (hit = true); });
        EXPECT_FALSE(book(c.title));
        g_db.SetFailureInjection({});
        EXPECT_TRUE(hit);
        EXPECT_EQ(snapshot(), before);
    }

    // Inside a caller's unit that is undone, nothing stays either.
    {
        CTransactionGuard outer;
        EXPECT_TRUE(book("월세"));
    }
    EXPECT_EQ(snapshot(), before);

    // A template without the account its type needs is not booked and stays due.
    _tagTransfer noAccount;
    noAccount.money = 1000;
    EXPECT_EQ(BookAuto(rent, QDate(2024, 6, 25), noAccount), AutoBooking::Failed);
    EXPECT_EQ(snapshot(), before);

    // The new key of a schedule cannot be read: nothing stored, "Error 4".
    MessageBoxRecorder boxes;
    g_db.SetFailureInjection([](const QString& statement) { return statement.contains(QLatin1String("@@identity")); });
    _tagAuto fresh;
    fresh.datas = QStringLiteral("x");
    fresh.next = QStringLiteral("#1/1/2025#");
    EXPECT_FALSE(InsertAuto(fresh));
    g_db.SetFailureInjection({});
    EXPECT_EQ(boxes.Last(), QStringLiteral("Error 4"));
    EXPECT_EQ(fresh.key, -1);
    EXPECT_EQ(snapshot(), before);

    // A date that is no date writes nothing.
    fresh.next = QStringLiteral("#1/1/2025# or 1=1");
    EXPECT_FALSE(InsertAuto(fresh));
    EXPECT_FALSE(UpdateAuto(rent, fresh, fresh.datas));
    EXPECT_EQ(snapshot(), before);

    // And all three book when nothing fails.
    EXPECT_TRUE(book("월세") && book("middle") && book("last"));
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_auto")), QStringLiteral("2"));
}

// A schedule that cannot be read is not one that is gone: its read fails, and so does its booking,
// with the book file's trouble as the reason when that is why; only a schedule that is gone is not
// due.
TEST_F(AutoStore, AScheduleThatCannotBeReadIsNotGone)
{
    SetToday(2024, 3, 26);
    const int rent = Recurring(QStringLiteral("2024-01-25"), 1, 25);
    const QString before = Rows(QStringLiteral("select * from t_auto")) + Rows(QStringLiteral("select * from t_transfer"));
    const QString read = QStringLiteral("select a_key, a_datas, a_next, a_x, a_y, a_type, a_hori, a_count from t_auto where a_key=");
    MessageBoxRecorder boxes;

    g_db.SetFailureInjection([&](const QString& statement) { return statement.startsWith(read); });
    _tagAuto schedule;
    bool found = true;
    EXPECT_FALSE(GetAuto(rent, schedule, nullptr, &found));
    EXPECT_FALSE(found);
    EXPECT_FALSE(AdvanceAuto(rent, QDate(2024, 2, 25)));
    QString error = QStringLiteral("stale");
    _tagTransfer t = Unpacked(Template(QStringLiteral("월세"), QStringLiteral("집세"), 500000));
    EXPECT_EQ(BookAuto(rent, QDate(2024, 1, 25), t, QDate(), &error), AutoBooking::Failed);
    g_db.SetFailureInjection({});
    EXPECT_EQ(error, QString()) << "a refused statement has no cause to name";

    // The book file's trouble is named.
    {
        const auto previous = WriteFaults::SetHandler(
            [](WriteFaults::Op op, const QString&, qint64) { return op == WriteFaults::Op::Write ? ENOSPC : 0; });
        EXPECT_EQ(BookAuto(rent, QDate(2024, 1, 25), t, QDate(), &error), AutoBooking::Failed);
        WriteFaults::SetHandler(previous);
    }
    EXPECT_EQ(error, DiskFullText(g_db.GetFilePath()));
    EXPECT_EQ(Rows(QStringLiteral("select * from t_auto")) + Rows(QStringLiteral("select * from t_transfer")), before);
    EXPECT_TRUE(boxes.Texts().isEmpty());

    // Gone: not due, nothing to tell.
    error.clear();
    EXPECT_EQ(BookAuto(rent + 100, QDate(2024, 1, 25), t, QDate(), &error), AutoBooking::NotDue);
    EXPECT_EQ(error, QString());
    EXPECT_EQ(BookAuto(rent, QDate(2024, 1, 25), t, QDate(), &error), AutoBooking::Booked);
}

// A booking that is undone, by a failure after its row or with the caller's unit, teaches the
// completion index nothing and tells the frame nothing; a kept one tells both once it is kept.
TEST_F(AutoStore, OnlyAKeptBookingIsTold)
{
    SetToday(2024, 7, 1);
    _tagTransfer rent;
    rent.memo = QStringLiteral("집세, 관리비");
    rent.money = 500000;
    rent.from = bank;
    rent.ttype = 7;
    rent.low = 41;
    const QString packed = PackTransText(QStringLiteral("월세"), rent);
    const int key = master_data::Schedule(TransType::Expense, packed, QStringLiteral("#6/25/2024#"), 1, 25);
    g_optUseItemAutocomp.SetInt(1);
    QStringList fed;
    TransferStoreHooks::feedItemIndex = [&](int type, int minorKey, const QString& memo) { fed << QStringLiteral("%1:%2:%3").arg(type).arg(minorKey).arg(memo); };
    DataChangedCounter frame;
    SetMainFrameObject(&frame);
    const auto restore = qScopeGuard([] {
        SetMainFrameObject(nullptr);
        TransferStoreHooks::feedItemIndex = {};
    });
    const auto book = [&] {
        _tagTransfer t = Unpacked(packed);
        return BookAuto(key, QDate(2024, 6, 25), t) == AutoBooking::Booked;
    };

    g_db.SetFailureInjection([](const QString& statement) { return statement.startsWith(QLatin1String("update t_auto")); });
    EXPECT_FALSE(book());
    g_db.SetFailureInjection({});
    {
        CTransactionGuard caller;
        EXPECT_TRUE(book());
        EXPECT_TRUE(fed.isEmpty()) << "not while the caller's unit is open";
    }
    EXPECT_TRUE(fed.isEmpty()) << fed.join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(frame.Take(), 0);
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_transfer")), QStringLiteral("0"));

    {
        CTransactionGuard caller;
        EXPECT_TRUE(book());
        EXPECT_TRUE(caller.Commit());
    }
    EXPECT_EQ(fed, QStringList{QStringLiteral("1:41:집세, 관리비")});
    EXPECT_EQ(frame.Take(), 1);
}

// A memo typed with a line break no longer shifts the series' fields; a template damaged that way
// before, or naming an account deleted since, is refused with a reason the caller can show.
TEST_F(AutoStore, DamagedOrOrphanedTemplatesAreNeverBooked)
{
    SetToday(2024, 3, 1);
    Purchase(QDate(2024, 2, 1), 300000, 3, QString(), QStringLiteral("할부\n금"));
    const QString shifted = QStringLiteral("월세\n집\n세\n-1\n500000.000000\n-1\n%1\n7").arg(bank);
    const int damaged = Recurring(QStringLiteral("#3/1/2024#"), 1, 1, 0, false, shifted);
    const int cash = master_data::Account(master_data::Kind(QStringLiteral("현금"), AccType::General), QStringLiteral("지갑"));
    _tagTransfer fromCash;
    fromCash.money = 7000;
    fromCash.from = cash;
    const int orphaned = Recurring(QStringLiteral("#3/1/2024#"), 1, 1, 0, false, PackTransText(QStringLiteral("용돈"), fromCash));
    ASSERT_TRUE(DeleteAccount(cash));

    MemoryList due = AutoList();
    QStringList texts;
    ASSERT_TRUE(FillAutoList(false, &due, true, &texts));
    ASSERT_EQ(due.GetItemCount(), 3);
    EXPECT_EQ(due.rows[0].texts.join(QLatin1Char('|')), QStringLiteral("지출|월세||2024-03-01|1개월마다 1일"));
    EXPECT_EQ(texts[0], shifted);
    EXPECT_EQ(due.rows[2].texts.join(QLatin1Char('|')), QStringLiteral("할부|할부 금|100,000|2024-03-01|2/3개월 300,000"));

    MessageBoxRecorder boxes;
    const QString before = Rows(QStringLiteral("select * from t_transfer")) + Rows(QStringLiteral("select * from t_auto"));
    QString error;
    _tagTransfer t = Unpacked(texts[0]);
    EXPECT_EQ(BookAuto(damaged, ListedDue(due, 0), t, QDate(), &error), AutoBooking::Failed);
    EXPECT_EQ(error, DamagedScheduleMessage(QStringLiteral("월세")));
    t = Unpacked(texts[1]);
    EXPECT_EQ(BookAuto(orphaned, ListedDue(due, 1), t, QDate(), &error), AutoBooking::Failed);
    EXPECT_EQ(error, MissingAccountMessage());
    EXPECT_TRUE(boxes.Texts().isEmpty());
    EXPECT_EQ(Rows(QStringLiteral("select * from t_transfer")) + Rows(QStringLiteral("select * from t_auto")), before);

    _tagAuto schedule;
    t = _tagTransfer();
    EXPECT_FALSE(GetAuto(damaged, schedule, &t));
    EXPECT_EQ(schedule.datas, shifted);
    EXPECT_EQ(t.money, 0);

    t = Unpacked(texts[2]);
    ASSERT_EQ(BookAuto(static_cast<int>(due.GetItemData(2)), ListedDue(due, 2), t, QDate(), &error), AutoBooking::Booked);
    EXPECT_EQ(Rows(QStringLiteral("select t_money, t_from, t_low from t_transfer where t_key=%1").arg(t.key)),
              QStringLiteral("100000|%1|17").arg(card));
}

// Titles, memos and rates with apostrophes are stored and read back once, unchanged.
TEST_F(AutoStore, ApostrophesRoundTrip)
{
    SetToday(2024, 3, 1);
    const QString title = QStringLiteral("엄마's 용돈");
    const QString datas = Template(title, QStringLiteral("it's O''K'"), 300000);
    const int key = Recurring(QStringLiteral("#3/1/2024#"), 1, 1, 0, false, datas);
    _tagAuto schedule;
    _tagTransfer t;
    ASSERT_TRUE(GetAuto(key, schedule, &t));
    EXPECT_EQ(schedule.datas, datas);
    EXPECT_EQ(t.memo, QStringLiteral("it's O''K'"));

    const QString changed = Template(QStringLiteral("'따옴표'"), QStringLiteral("'"), 300000);
    ASSERT_TRUE(UpdateAuto(key, schedule, changed));
    ASSERT_TRUE(GetAuto(key, schedule));
    EXPECT_EQ(schedule.datas, changed);

    Purchase(QDate(2024, 2, 1), 90000, 3, QStringLiteral("1'2"), QStringLiteral("O'Neil's"));
    MemoryList due = AutoList();
    QStringList texts;
    ASSERT_TRUE(FillAutoList(false, &due, true, &texts));
    ASSERT_EQ(due.GetItemCount(), 2);
    EXPECT_EQ(due.GetItemText(0, 1), QStringLiteral("'따옴표'"));
    EXPECT_EQ(due.rows[1].texts.join(QLatin1Char('|')), QStringLiteral("할부|O'Neil's|30,050|2024-03-01|2/3개월 90,000 1'2%"));
    EXPECT_EQ(BookDue(), 2);
    EXPECT_EQ(Rows(QStringLiteral("select t_memo from t_transfer order by t_key")),
              QStringLiteral("O'Neil's(1/3개월 90,000 1'2%)\n'\nO'Neil's(2/3개월 90,000 1'2%)"));
    EXPECT_EQ(Rows(QStringLiteral("select a_s1 from t_auto where a_mode=1")), QStringLiteral("1'2"));
}

// A damaged row with a weekday outside the week still lists, without a weekday name.
TEST_F(AutoStore, DamagedWeekdayShowsNoName)
{
    ASSERT_TRUE(book_fixture::Run({
        QStringLiteral("insert into t_auto (a_mode, a_type, a_datas, a_x, a_y, a_next, a_hori, a_count) values (0, 0, 'a\nb\n-1\n1.0\n-1\n-1\n-1', 102, 9, #3/1/2024#, 0, -1)"),
        QStringLiteral("insert into t_auto (a_mode, a_type, a_datas, a_x, a_y, a_next, a_hori, a_count) values (0, 0, 'c\nd\n-1\n1.0\n-1\n-1\n-1', 101, -300, #3/1/2024#, 0, -1)"),
    }));
    MemoryList list = AutoList();
    ASSERT_TRUE(FillAutoList(false, &list, false, nullptr));
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetItemText(0, 4), QStringLiteral("2주마다"));
    EXPECT_EQ(list.GetItemText(1, 4), QStringLiteral("1주마다"));
}
