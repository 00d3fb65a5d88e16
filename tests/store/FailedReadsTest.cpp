#include "platform/Clock.h"
#include "store/AccountStore.h"
#include "store/BookErrors.h"
#include "store/BookSummary.h"
#include "store/BudgetStore.h"
#include "store/CTransactionGuard.h"
#include "store/CategoryReports.h"
#include "store/CategoryStore.h"
#include "store/DayInfoStore.h"
#include "store/MemoStore.h"
#include "store/MonthData.h"
#include "store/QueryRunners.h"
#include "store/SecuStore.h"
#include "store/TransferStore.h"
#include "tests/store/FailedReads.h"
#include "tests/store/MasterDataBuilders.h"
#include "tests/support/MemoryList.h"
#include "tests/support/MessageBoxRecorder.h"

#include <functional>
#include <ostream>
#include <utility>

using book_fixture::Rows;
using namespace master_data;

namespace {
// A read of rows, as the caller wrote it (the new key of an insert is no row the book holds).
bool IsRowRead(const QString& statement)
{
    return statement.startsWith(QLatin1String("select"), Qt::CaseInsensitive) && !statement.contains(QLatin1String("@@identity"));
}

// A book with a credit card, a check card drawing on a bank account, an expense on the check card
// booked before rows kept what their booking moved, a saved budget month, a day's memo, a category
// last used with the card, a security card and an anniversary; today is in the expense's month.
class ReadsBook : public MasterDataTest
{
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        Clock::SetFixed(QDateTime(QDate(2024, 3, 20), QTime(12, 0)));
        card = Account(Kind(QStringLiteral("신용카드"), AccType::CreditCard), QStringLiteral("카드"));
        check = Account(Kind(QStringLiteral("체크카드"), AccType::CheckCard, 1), QStringLiteral("체크"));
        bank = Account(Kind(QStringLiteral("통장"), AccType::BankAccount, 2), QStringLiteral("통장"), 500000);
        ASSERT_TRUE(SetCheckLink(check, bank));
        earlier = Booking(QDate(2024, 3, 5), TransType::Expense, -1, 10000, check, -1, 2, QStringLiteral("장보기"));
        ASSERT_TRUE(ExecuteSQL(QStringLiteral("update t_transfer set t_movedfrom=null, t_movedfromval=null, t_movedto=null, "
                                              "t_movedtoval=null where t_key=?"),
                               {earlier}));

        food = Major(ItemKind::Expense, QStringLiteral("식비"), 0);
        home = Major(ItemKind::Expense, QStringLiteral("주거"), 1);
        for (int c = 0; c < 8; ++c)
            grid.InsertColumn(c, QString::number(c), IListControl::AlignRight, 110);
        QString memo;
        ASSERT_TRUE(FillBudgetList(grid, nullptr, &memo, 2024, 3, 1, rowMap));
        for (const int item : {BudgetRow::Income, BudgetRow::Savings, food, home})
            grid.SetItemText(rowMap[item], BudgetColumn::Budget, QStringLiteral("1,000"));
        ASSERT_TRUE(SaveBudget(grid, 202403, QStringLiteral("3월")));
        for (const int item : {BudgetRow::Income, BudgetRow::Savings, food, home})
            grid.SetItemText(rowMap[item], BudgetColumn::Budget, QStringLiteral("2,000"));

        ASSERT_TRUE(SaveMemo(2024, 3, 5, QStringLiteral("장날"), QStringLiteral("옛 메모")));

        coffee = Minor(food, ItemKind::Expense, QStringLiteral("커피"));
        ASSERT_TRUE(CountItemUse(coffee, card));
        ASSERT_TRUE(InsertSecu(QStringLiteral("농협"), QStringLiteral("0A1B"), vaultKey));
        anniversary.month = 5;
        anniversary.day = 8;
        anniversary.name = QStringLiteral("어버이날");
        ASSERT_TRUE(InsertDayInfo(anniversary));
        for (int c = 0; c < 8; ++c)
            shown.InsertColumn(c, QString::number(c), IListControl::AlignLeft, 50);
    }

public:
    static QString Book()
    {
        QString rows;
        for (const char* table : {"t_transfer", "t_account", "t_buget", "t_buget_memo", "t_memo"})
            rows += Rows(QStringLiteral("select * from %1").arg(QLatin1String(table))) + QLatin1Char('\n');
        return rows;
    }

    QString Balance(int key) const { return Rows(QStringLiteral("select a_money from t_account where a_key=%1").arg(key)); }

    _tagTransfer Expense(int from, double money) const
    {
        _tagTransfer t;
        t.year = 2024;
        t.month = 3;
        t.day = 6;
        t.type = TransType::Expense;
        t.ttype = 2;
        t.money = money;
        t.from = from;
        t.memo = QStringLiteral("점심");
        return t;
    }

    int card = -1, check = -1, bank = -1, earlier = -1, food = -1, home = -1, coffee = -1, vaultKey = -1;
    _tagDayInfoRow anniversary;
    MemoryList grid;
    QMap<int, int> rowMap;
    // What a read shows, as the screen shows it.
    MemoryList shown;
    MemoryCombo vault;
    MonthData month;
    QString texts[5];
};

struct ReadCase {
    const char* name;
    std::function<bool(ReadsBook&)> run;
    // What the operation did once nothing failed.
    std::function<void(ReadsBook&)> afterwards;
    // What a failed run left to be shown (after the run without failures that counted the reads).
    std::function<void(ReadsBook&)> failed = {};
};

// A read for the screen whose failure leaves what the run before it showed.
ReadCase Keeping(const char* name, std::function<bool(ReadsBook&)> run, const std::function<void(ReadsBook&)>& shows)
{
    return {name, std::move(run), shows, shows};
}

void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.name;
}

class FailedReads : public ReadsBook, public ::testing::WithParamInterface<ReadCase> {};

std::string ReadCaseName(const ::testing::TestParamInfo<ReadCase>& param)
{
    return param.param.name;
}
}

// Every read an operation makes, failing once as an input/output error of the book, fails the
// whole operation: nothing of it is kept, whatever it would have done with "no row", and the
// book's trouble is there to be named (every message shown names it). The same operation then
// runs whole.
TEST_P(FailedReads, EachReadFailingOnceFailsTheOperationAndKeepsTheBook)
{
    const ReadCase& c = GetParam();
    // The reads the operation makes when nothing fails, in a unit that is undone.
    int reads = 0;
    {
        CTransactionGuard dry;
        g_db.SetFailureInjection([&](const QString& statement) {
            reads += IsRowRead(statement) ? 1 : 0;
            return false;
        });
        EXPECT_TRUE(c.run(*this));
        g_db.SetFailureInjection({});
    }
    ASSERT_GT(reads, 0);

    const QString before = Book();
    for (int failing = 0; failing < reads; ++failing) {
        SCOPED_TRACE(failing);
        MessageBoxRecorder boxes;
        int seen = 0;
        g_db.SetFailureInjection([&](const QString& statement) { return IsRowRead(statement) && seen++ == failing; }, true);
        EXPECT_FALSE(c.run(*this));
        g_db.SetFailureInjection({});
        EXPECT_EQ(BookFailureCause(g_db), ReadFailureText());
        for (const QString& text : boxes.Texts())
            EXPECT_EQ(text, ReadFailureText());
        EXPECT_EQ(Book(), before);
        if (c.failed)
            c.failed(*this);
    }

    ASSERT_TRUE(c.run(*this));
    c.afterwards(*this);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, FailedReads,
    ::testing::Values(
        ReadCase{"CreditCardExpense",
                 [](ReadsBook& b) {
                     _tagTransfer expense = b.Expense(b.card, 30000);
                     return InsertTransfer(expense, {}, nullptr);
                 },
                 [](ReadsBook&) { EXPECT_EQ(Rows(QStringLiteral("select t_card from t_transfer where t_memo='점심'")), QStringLiteral("T")); }},
        ReadCase{"EarlierCheckCardExpenseDeleted",
                 [](ReadsBook& b) { return DeleteTransfer(b.earlier); },
                 [](ReadsBook& b) {
                     EXPECT_EQ(b.Balance(b.bank), QStringLiteral("500000")) << "the bank it was paid from gets it back";
                     EXPECT_EQ(b.Balance(b.check), QStringLiteral("0"));
                 }},
        ReadCase{"EarlierCheckCardExpenseEdited",
                 [](ReadsBook& b) {
                     _tagTransfer edited = b.Expense(b.check, 12000);
                     edited.key = b.earlier;
                     return UpdateTransfer(edited);
                 },
                 [](ReadsBook& b) {
                     EXPECT_EQ(b.Balance(b.bank), QStringLiteral("488000"));
                     EXPECT_EQ(b.Balance(b.check), QStringLiteral("0"));
                 }},
        ReadCase{"BudgetSavedOverASavedMonth",
                 [](ReadsBook& b) { return SaveBudget(b.grid, 202403, QStringLiteral("바뀐 3월")); },
                 [](ReadsBook&) {
                     EXPECT_EQ(Rows(QStringLiteral("select count(*), min(bmoney), max(bmoney) from t_buget")), QStringLiteral("4|2000|2000"));
                     EXPECT_EQ(Rows(QStringLiteral("select * from t_buget_memo")), QStringLiteral("202403|바뀐 3월"));
                 }},
        ReadCase{"DayMemoEdited",
                 [](ReadsBook&) { return SaveMemo(2024, 3, 5, QStringLiteral("장날"), QStringLiteral("새 메모")); },
                 [](ReadsBook&) { EXPECT_EQ(Rows(QStringLiteral("select title, tmemo from t_memo")), QStringLiteral("장날|새 메모")); }},
        // Reads for the screen: a failed one keeps what was shown, or shows nothing of a month rather
        // than another month's figures, and is told (the caller names what the store does not).
        ReadCase{"CalendarMonth", [](ReadsBook& b) { return LoadMonthData(2024, 3, &b.month); },
                 [](ReadsBook& b) {
                     EXPECT_EQ(b.month.m_strTotals[7], QStringLiteral("10,000"));
                     EXPECT_EQ(b.month.m_days[5].expense, Money::FromInteger(10000));
                     EXPECT_EQ(b.month.m_days[5].memo, QStringLiteral("장날"));
                 },
                 [](ReadsBook& b) {
                     for (const QString& total : b.month.m_strTotals)
                         EXPECT_EQ(total, QString());
                     EXPECT_TRUE(b.month.m_days[5].expense.IsZero());
                     EXPECT_EQ(b.month.m_days[5].memo, QString());
                 }},
        Keeping("DayPane", [](ReadsBook& b) { return FillDayTransList(2024, 3, 5, false, &b.shown, 0); },
                [](ReadsBook& b) { EXPECT_EQ(b.shown.GetItemData(0), b.earlier); }),
        ReadCase{"YearlyReportByCategory", [](ReadsBook& b) { return ReportCategoryByMonth(2024, 1, true, &b.shown); },
                 [](ReadsBook& b) { EXPECT_EQ(b.shown.GetItemCount(), 2); },
                 [](ReadsBook& b) { EXPECT_EQ(b.shown.GetItemCount(), 0); }},
        ReadCase{"YearlyReportByAttribute", [](ReadsBook& b) { return ReportMonthlyAttr(2024, &b.shown); },
                 [](ReadsBook& b) { EXPECT_EQ(b.shown.GetItemText(1, 3), QStringLiteral("10,000")); },
                 [](ReadsBook& b) { EXPECT_EQ(b.shown.GetItemCount(), 0); }},
        Keeping("AccountList", [](ReadsBook& b) { return FillAccountList(b.shown); },
                [](ReadsBook& b) { EXPECT_EQ(b.shown.GetItemCount(), 3); }),
        Keeping("AccountTotals", [](ReadsBook& b) { return GetAccountTotals(b.texts[0], b.texts[1], b.texts[2], b.texts[3], b.texts[4]); },
                [](ReadsBook& b) { EXPECT_EQ(b.texts[0], QStringLiteral("자본: 490,000")); }),
        Keeping("PeriodSummary", [](ReadsBook& b) { return GetPeriodSummary(b.texts[0]); },
                [](ReadsBook& b) { EXPECT_EQ(b.texts[0], QStringLiteral("3/1~3/31 수입(0) 지출(10,000) 고정외지출(10,000)")); }),
        ReadCase{"CategoryOfAnEntry",
                 [](ReadsBook& b) {
                     ItemInfo category;
                     return GetItemInfo(b.coffee, category);
                 },
                 [](ReadsBook&) {}},
        Keeping("VaultList", [](ReadsBook& b) { return FillSecuList(&b.vault); },
                [](ReadsBook& b) { EXPECT_EQ(b.vault.GetItemData(0), b.vaultKey); }),
        Keeping("Anniversaries", [](ReadsBook& b) { return FillDayInfoList(&b.shown); },
                [](ReadsBook& b) { EXPECT_EQ(b.shown.GetItemText(0, 4), QStringLiteral("어버이날")); }),
        ReadCase{"OneAnniversary",
                 [](ReadsBook& b) {
                     _tagDayInfoRow row;
                     return GetDayInfo(b.anniversary.pkey, row);
                 },
                 [](ReadsBook&) {}}),
    ReadCaseName);

// A link read that fails is no card without a link; a missing account still reads as none.
TEST_F(ReadsBook, CheckLinkThatCannotBeReadIsNoMissingLink)
{
    bool read = true;
    {
        ReadFailsOnce failing(QStringLiteral("select a_check"));
        EXPECT_EQ(GetCheckLink(check, &read), -1);
        EXPECT_EQ(failing.Tries(), 1);
    }
    EXPECT_FALSE(read);
    EXPECT_EQ(GetCheckLink(check, &read), bank);
    EXPECT_TRUE(read);
    EXPECT_EQ(GetCheckLink(bank + 100, &read), -1);
    EXPECT_TRUE(read);

    _tagAccount account;
    bool found = true;
    {
        ReadFailsOnce failing(QStringLiteral("select a_key, a_kind"));
        EXPECT_FALSE(GetAccount(card, account, &found));
    }
    EXPECT_FALSE(found);
    EXPECT_TRUE(GetAccount(bank + 100, account, &found));
    EXPECT_FALSE(found);
    EXPECT_TRUE(GetAccount(card, account, &found));
    EXPECT_TRUE(found);
    EXPECT_EQ(account.name, QStringLiteral("카드"));
}
