/*
 * Checks the transaction list's rules and the re-entry of stored transactions as new ones. The
 * rule tests work on in-memory lists: they place a row by its date, turn a view selection into a
 * filter and a print title, and carry sums through a small totals list into trailing rows of the
 * main list. The re-entry tests use the database fixture: they book a transaction, read it back by
 * key, enter it again under a later date, and compare the resulting table rows as text. Rows and
 * keys from earlier steps feed the later ones, so the order within a test matters.
 */
#include "book/TransList.h"
#include "book/TransferForm.h"
#include "platform/Clock.h"
#include "store/AccountStore.h"
#include "store/AutoStore.h"
#include "store/CategoryStore.h"
#include "store/PackedText.h"
#include "store/TransSearch.h"
#include "store/TransferStore.h"
#include "tests/store/MasterDataBuilders.h"
#include "tests/support/MemoryList.h"
#include "tests/support/MessageBoxRecorder.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>

using book_fixture::Rows;

namespace {
// A list with the page's nine columns and a row per date text; item data 1, 2, 3 …
MemoryList ListOfDates(const QStringList& dates)
{
    // An empty date text stands for a total row and gets kTotalRowData instead of a number. The
    // date goes into column 1, and column 0 gets the same type name for every row, so a list built
    // here differs from row to row just in its dates and item data.
    MemoryList list;
    for (int column = 0; column < 9; ++column)
        list.InsertColumn(column, QString(), IListControl::AlignLeft, 80);
    for (const QString& date : dates) {
        const int row = list.InsertItem(list.GetItemCount(), QStringLiteral("지출"));
        list.SetItemText(row, 1, date);
        list.SetItemData(row, date.isEmpty() ? kTotalRowData : row + 1);
    }
    return list;
}

// Builds the totals list with its labels in place and its amounts still blank. The four columns
// are two label and amount pairs side by side, which is why the text of one row reads label,
// amount, label, amount.
MemoryList TotalsList()
{
    MemoryList totals;
    for (int column = 0; column < 4; ++column)
        totals.InsertColumn(column, QString(), IListControl::AlignRight, 120);
    FillTotalsLabels(totals);
    return totals;
}
}

TEST(TransListRules, FindInsertRowPutsANewRowAfterItsDay)
{
    struct Case {
        const char* name;
        QStringList dates;
        QDate date;
        int row;
    };
    // The day 2026-12-05 appears twice so that the search has to pass both rows: the new row goes
    // to index 3, before 2026-12-09, and not to index 2 between the two equal days.
    const QStringList month = {QStringLiteral("2026-12-03"), QStringLiteral("2026-12-05"), QStringLiteral("2026-12-05"),
                               QStringLiteral("2026-12-09")};
    // The expected row is the index of the first row with a later date, or of the first total row,
    // or the row count if neither exists. With total rows at 4 and 5, a date after the whole month
    // still gives 4, so dated rows stay above the totals. In the last case a text comparison would
    // put "999-12-31" after "2026-01-01" and give 0 instead of 1.
    const Case cases[] = {
        {"before every row", month, QDate(2026, 12, 1), 0},
        {"after the rows of its own day", month, QDate(2026, 12, 5), 3},
        {"between two days", month, QDate(2026, 12, 7), 3},
        {"after every row", month, QDate(2026, 12, 31), 4},
        {"into an empty list", {}, QDate(2026, 12, 5), 0},
        {"before the total rows", month + QStringList{QString(), QString()}, QDate(2026, 12, 31), 4},
        // Compared as dates: a year of three digits is earlier, whatever its text says.
        {"across years of other lengths", {QStringLiteral("999-12-31"), QStringLiteral("2026-01-02")}, QDate(2026, 1, 1), 1},
    };
    for (const Case& c : cases) {
        const MemoryList list = ListOfDates(c.dates);
        EXPECT_EQ(FindInsertRow(list, c.date.year(), c.date.month(), c.date.day()), c.row) << c.name;
    }
}

TEST(TransListRules, EachViewFillsWithItsChoiceOrNotAtAll)
{
    // When fills is false, code and key are not compared and their zeros mean nothing. The title
    // is compared in every case, because a view that still lacks its account, major or attribute
    // keeps its name and period in the title.
    struct Case {
        const char* name;
        TransListSelection selection;
        bool fills;
        int code;
        int key;
        QString title;
    };
    // Sets the view and its text, then lets the optional callback add the further choice. Without
    // a callback the other fields keep their defaults, which is how the cases for an incomplete
    // choice are made.
    const auto with = [](int view, const QString& text, const std::function<void(TransListSelection&)>& more = {}) {
        TransListSelection selection;
        selection.view = view;
        selection.viewText = text;
        if (more)
            more(selection);
        return selection;
    };
    const QString account = QStringLiteral("은행 > 급여통장 (500,000원)");
    // A minor takes precedence over its major: major 3 with minor 4 filters by TransFilterLow and
    // key 4, and the title shows both names in brackets. With the major alone the filter is
    // TransFilterHigh with key 3 and the title ends in the bare name. An attribute picks the
    // filter code itself and leaves the key at 0.
    const Case cases[] = {
        {"no view lists everything, titled nothing", {}, true, TransFilterAll, 0, QString()},
        {"the income view", with(1, QStringLiteral("수입만 보기")), true, TransFilterIncome, 0,
         QStringLiteral("수입만 보기 (2026/12/1 ~ 2026/12/31)")},
        {"the account view without an account", with(9, QStringLiteral("특정 계좌의 거래만 보기")), false, 0, 0,
         QStringLiteral("특정 계좌의 거래만 보기 (2026/12/1 ~ 2026/12/31)")},
        {"the account view", with(9, QStringLiteral("특정 계좌의 거래만 보기"), [&](auto& s) { s.account = 7, s.accountText = account; }),
         true, TransFilterAccount, 7, QStringLiteral("특정 계좌의 거래만 보기 (2026/12/1 ~ 2026/12/31) ") + account},
        {"a major", with(10, QStringLiteral("특정 항목의 거래만 보기"), [](auto& s) { s.major = 3, s.majorText = QStringLiteral("식비"); }),
         true, TransFilterHigh, 3, QStringLiteral("특정 항목의 거래만 보기 (2026/12/1 ~ 2026/12/31) 식비")},
        {"a minor of the major",
         with(10, QStringLiteral("특정 항목의 거래만 보기"),
              [](auto& s) { s.major = 3, s.majorText = QStringLiteral("식비"), s.minor = 4, s.minorText = QStringLiteral("커피"); }),
         true, TransFilterLow, 4, QStringLiteral("특정 항목의 거래만 보기 (2026/12/1 ~ 2026/12/31) (식비 > 커피)")},
        {"the category view without a major", with(10, QStringLiteral("특정 항목의 거래만 보기")), false, 0, 0,
         QStringLiteral("특정 항목의 거래만 보기 (2026/12/1 ~ 2026/12/31)")},
        {"an attribute", with(14, QStringLiteral("거래 속성별로 보기"), [](auto& s) { s.attribute = 4, s.attributeText = QStringLiteral("카드 지출만 보기"); }),
         true, TransFilterCard, 0, QStringLiteral("거래 속성별로 보기 (2026/12/1 ~ 2026/12/31) 카드 지출만 보기")},
        {"the attribute view without an attribute", with(14, QStringLiteral("거래 속성별로 보기")), false, 0, 0,
         QStringLiteral("거래 속성별로 보기 (2026/12/1 ~ 2026/12/31)")},
    };
    // Start year, month and day, followed by the same three for the end. The title prints them
    // without leading zeros, so the first day reads 2026/12/1.
    const int period[6] = {2026, 12, 1, 2026, 12, 31};
    for (const Case& c : cases) {
        // No case expects a key of -1, so a filter that reports success without writing the key
        // fails here.
        int code = -1, key = -1;
        ASSERT_EQ(TransListFilter(c.selection, &code, &key), c.fills) << c.name;
        if (c.fills) {
            EXPECT_EQ(code, c.code) << c.name;
            EXPECT_EQ(key, c.key) << c.name;
        }
        EXPECT_EQ(MakePrintTitle(period, c.selection), c.title) << c.name;
    }
    EXPECT_EQ(MakePrintTitle(nullptr, with(1, QStringLiteral("수입만 보기"))), QString()) << "without a period";
}

TEST(TransListRules, TotalRowsCopyTheTotalsListAndLeaveOnce)
{
    MemoryList totals = TotalsList();
    // Sums that are not assigned below stay zero through the empty braces.
    std::array<Money, TotalCount> sums{};
    sums[TotalIncome] = Money::FromInteger(3000000);
    sums[TotalExpense] = Money::FromInteger(20500);
    sums[TotalInvestTransfer] = Money::FromInteger(200000);
    sums[TotalCard] = Money::FromInteger(4500);
    sums[TotalFixed] = Money::FromInteger(4500);
    sums[TotalOnce] = Money::FromInteger(1000);
    sums[TotalWasted] = Money::FromInteger(7000);
    sums[TotalSavings] = Money::FromInteger(2000);
    WriteTotals(totals, sums.data());
    // The last row is worked out, not passed in: 20,500 - 4,500 fixed = 16,000, and less 2,000
    // savings = 14,000.
    EXPECT_EQ(totals.AllRows(), (QStringList{
                                    QStringLiteral("수입 | 3,000,000 | 고정 지출 | 4,500"),
                                    QStringLiteral("전체지출 | 20,500 | 실수 지출 | 7,000"),
                                    QStringLiteral("카드지출 | 4,500 | 1회성 지출 | 1,000"),
                                    QStringLiteral("투자이체 | 200,000 | 저축/투자 지출 | 2,000"),
                                    QStringLiteral("전체지출-고정지출 | 16,000 | 전체지출-고정-저축/투자 | 14,000"),
                                }));

    MemoryList list = ListOfDates({QStringLiteral("2026-12-03")});
    AppendTotalRows(list, totals);
    // One dated row plus 13 appended ones: three blank separators and ten labelled sums.
    ASSERT_EQ(list.GetItemCount(), 14);
    QStringList added;
    // Starts at 1 to skip the dated row. The label lands in column 2 and the amount in column 4.
    // The left pairs of the first four totals rows come first, then their right pairs, then both
    // pairs of the last row, with a blank row before each group.
    for (int row = 1; row < list.GetItemCount(); ++row) {
        EXPECT_EQ(list.GetItemData(row), kTotalRowData);
        added << list.GetItemText(row, 2) + QLatin1Char('=') + list.GetItemText(row, 4);
    }
    EXPECT_EQ(added, (QStringList{
                         QStringLiteral("="),
                         QStringLiteral("수입=3,000,000"),
                         QStringLiteral("전체지출=20,500"),
                         QStringLiteral("카드지출=4,500"),
                         QStringLiteral("투자이체=200,000"),
                         QStringLiteral("="),
                         QStringLiteral("고정 지출=4,500"),
                         QStringLiteral("실수 지출=7,000"),
                         QStringLiteral("1회성 지출=1,000"),
                         QStringLiteral("저축/투자 지출=2,000"),
                         QStringLiteral("="),
                         QStringLiteral("전체지출-고정지출=16,000"),
                         QStringLiteral("전체지출-고정-저축/투자=14,000"),
                     }));

    // The flag is passed by reference: it goes in false and comes back true once the rows are
    // gone. The same call blanks the amounts in the totals list but keeps its labels.
    bool cleared = false;
    RemoveTotalRows(list, totals, cleared);
    EXPECT_TRUE(cleared);
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(list.GetItemData(0), 1);
    EXPECT_EQ(totals.RowText(0), QStringLiteral("수입 |  | 고정 지출 | "));

    // Once cleared, a later call leaves list and totals alone until the next fill appends again.
    WriteTotals(totals, sums.data());
    // The flag is still true from the first call, so the amounts just written must survive.
    RemoveTotalRows(list, totals, cleared);
    EXPECT_EQ(totals.GetItemText(0, 1), QStringLiteral("3,000,000"));
}

TEST(TransListRules, RowTypesAndTheDeleteQuestion)
{
    EXPECT_EQ(TransTypeOfName(QStringLiteral("수입")), TransType::Income);
    EXPECT_EQ(TransTypeOfName(QStringLiteral("지출")), TransType::Expense);
    EXPECT_EQ(TransTypeOfName(QStringLiteral("이체")), TransType::Transfer);
    EXPECT_EQ(TransTypeOfName(QString()), -1) << "a total row";

    // The question is put together from the row's visible texts: date, major and minor joined by "
    // > ", amount, and column 6, each on its own line. Column 5 is left empty here and does not
    // appear.
    MemoryList list = ListOfDates({QStringLiteral("2026-12-05")});
    list.SetItemText(0, 2, QStringLiteral("식비"));
    list.SetItemText(0, 3, QStringLiteral("점심"));
    list.SetItemText(0, 4, QStringLiteral("9,000"));
    list.SetItemText(0, 6, QStringLiteral("지갑"));
    EXPECT_EQ(TransRowDeleteText(list, 0), QStringLiteral("2026-12-05\n식비 > 점심\n9,000\n지갑"));
}

// The clock is shared by the whole process, so a time fixed by one test has to be reset in
// TearDown or it would carry over into the tests that follow.
class TransListReentry : public MasterDataTest
{
protected:
    void TearDown() override
    {
        Clock::Reset();
        MasterDataTest::TearDown();
    }
};

// An income whose receiving account is missing is stored, but the store reports that it could
// not move the balance; the copy must still reach the list.
TEST_F(TransListReentry, ACopyIsBookedTodayAndCountsAsStoredWhenABalanceCouldNotMove)
{
    using namespace master_data;
    const int bank = Account(Kind(QStringLiteral("은행"), AccType::BankAccount), QStringLiteral("통장"), 1000);
    const int salary = Minor(Major(ItemKind::Income, QStringLiteral("급여")), ItemKind::Income, QStringLiteral("월급"));
    const int paid = Booking(QDate(2026, 11, 25), TransType::Income, salary, 500, -1, bank, 0, QStringLiteral("11월"));

    _tagTransfer read;
    ASSERT_TRUE(ReadStoredTransfer(paid, read));
    EXPECT_EQ(ReenterMenuText(read, QStringLiteral("급여"), QStringLiteral("월급")),
              QStringLiteral("[ 11월 / 급여->월급 / 500 ] 오늘 거래로 입력하기"));
    _tagTransfer stored;
    // The source was booked on 2026-11-25. The copy takes the date passed in and a new, higher
    // key, and keeps type, category, memo, account and amount.
    ASSERT_TRUE(ReenterTransfer(read, QDate(2026, 12, 15), stored));
    EXPECT_GT(stored.key, paid);
    EXPECT_EQ(Rows(QStringLiteral("select t_date, t_type, t_low, t_memo, t_to, t_money from t_transfer where t_key=%1").arg(stored.key)),
              QStringLiteral("2026-12-15 00:00:00|0|%1|11월|%2|500").arg(salary).arg(bank));

    // Stored without a receiving account: in the book, so no failure is claimed, from list mode
    // or from a day pane.
    MessageBoxRecorder boxes;
    // The value -1 stands for no account. The recorder is already in place at this point, so a
    // message box raised by either of the next two bookings would be caught.
    read.to = -1;
    ASSERT_TRUE(ReenterTransfer(read, QDate(2026, 12, 15), stored)) << "stored without a receiving account";
    EXPECT_GT(stored.key, 0);
    // BookCopyToday writes the new key into the struct it is given, so it works on a copy and read
    // stays available for the checks below.
    _tagTransfer copy = read;
    ASSERT_TRUE(BookCopyToday(copy));
    EXPECT_GT(copy.key, stored.key);
    // The streamed text is evaluated only when the check fails, so Last() is not called while no
    // box was recorded.
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Last().toStdString();

    EXPECT_FALSE(ReadStoredTransfer(-1, read)) << "a total row";
    // Adding 100 skips past the key that BookCopyToday has just used; adding 1 could hit that
    // stored copy.
    EXPECT_FALSE(ReadStoredTransfer(stored.key + 100, read)) << "a deleted transaction";
}

// The list's re-entry of an instalment purchase without a rate and of a payment its series booked
// at a rate: each is one plain card expense of the amount shown, and no series is claimed.
TEST_F(TransListReentry, AnInstalmentPaymentIsEnteredAgainAsOnePlainCardExpense)
{
    using namespace master_data;
    const int card = Account(Kind(QStringLiteral("카드"), AccType::CreditCard), QStringLiteral("생활카드"));
    const int meal = Minor(Major(ItemKind::Expense, QStringLiteral("식비")), ItemKind::Expense, QStringLiteral("외식"));
    // 1,200,000 over 3 payments gives 400,000 each, the amount the re-entered copy must carry.
    const _tagTransfer purchase = InstalmentPurchase(QDate(2026, 10, 5), 1200000, 3, QString(), QStringLiteral("냉장고"), card, meal);
    InstalmentPurchase(QDate(2026, 10, 6), 600000, 6, QStringLiteral("12"), QStringLiteral("TV"), card, meal);
    // One month after the second purchase, so that a payment of both series is due when the list
    // is filled.
    Clock::SetFixed(QDateTime(QDate(2026, 11, 6), QTime(9, 0)));
    QStringList texts;
    ASSERT_TRUE(FillAutoList(false, nullptr, true, &texts));
    // Guards the access to texts[1], which holds the payment of the series with a rate.
    ASSERT_EQ(texts.size(), 2);
    _tagTransfer payment;
    UnpackTransText(texts[1], payment);
    // The second purchase's result was not kept, so its series is found as the one that does not
    // belong to the first. This works because there are just two series.
    const int series = Rows(QStringLiteral("select a_key from t_auto where a_halbukey<>%1").arg(purchase.key)).toInt();
    ASSERT_EQ(BookAuto(series, QDate(2026, 11, 6), payment), AutoBooking::Booked);
    // Taken after BookAuto, so that whatever the booking itself does to the series is not counted
    // as a change made by the re-entry.
    const QString seriesBefore = Rows(QStringLiteral("select * from t_auto"));

    for (const int key : {purchase.key, payment.key}) {
        _tagTransfer read;
        ASSERT_TRUE(ReadStoredTransfer(key, read));
        _tagTransfer stored;
        ASSERT_TRUE(ReenterTransfer(read, QDate(2026, 12, 15), stored));
    }
    // The date 12/15 picks out the two copies, since the originals lie in October and November,
    // and key order follows the loop above. The 105,000 is a share of 100,000 (600,000 over 6)
    // plus 5,000 for the rate. The copies store 0 instalments and an empty rate but keep the card
    // mark.
    EXPECT_EQ(Rows(QStringLiteral("select t_memo, t_money, t_from, t_low, t_halbu, t_halburate, t_card from t_transfer where t_date=#12/15/2026# "
                                  "order by t_key")),
              QStringLiteral("냉장고|400000|%1|%2|0||T\nTV|105000|%1|%2|0||T").arg(card).arg(meal));
    EXPECT_EQ(Rows(QStringLiteral("select * from t_auto")), seriesBefore);
}
