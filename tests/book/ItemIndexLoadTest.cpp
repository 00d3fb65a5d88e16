/*
 * Fills a test book with categories and transactions, loads the auto-complete index from it and
 * checks what a search then finds. The fixture fixes the clock first, because transaction dates
 * are counted back from today and the load compares them with an age limit. The index is global,
 * so it is emptied before and after each test. The tests cover a full reload, the load of a single
 * type, and reads that fail part of the way.
 */
#include "book/ItemIndex.h"
#include "platform/Clock.h"
#include "store/DataHelpers.h"
#include "store/QueryRunners.h"
#include "tests/store/BookFixture.h"
#include "tests/store/FailedReads.h"
#include "tests/support/MessageBoxRecorder.h"

namespace {
QString U(const char* text) { return QString::fromUtf8(text); }

// A book with one category tree per kind and memos around the 180-day limit.
class ItemIndexLoad : public BookTest
{
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        // Must come before the transactions below, which take their dates from Clock::Today().
        // With today at 2026-07-01, 179 days back is 2026-01-03 and still counts, while 180 days
        // back is 2026-01-02 and is already out.
        Clock::SetFixed(QDateTime(QDate(2026, 7, 1), QTime(12, 0)));
        ClearItemIndex();
        food = Category(0, -1, U("식비"), QVariant(), QString());
        coffee = Category(0, food, U("커피"), 7, U("아메리카노, 라떼"));
        lunch = Category(0, food, U("점심"), QVariant(), QString());
        const int pay = Category(1, -1, U("급여"), QVariant(), QString());
        salary = Category(1, pay, U("월급"), 2, QString());
        const int saving = Category(2, -1, U("저축"), QVariant(), QString());
        deposit = Category(2, saving, U("적금"), 1, QString());

        Transaction(-10, coffee, 1, U("스타 벅스"));
        Transaction(-179, lunch, 1, U("김밥천국"));
        Transaction(-180, lunch, 1, U("분식나라"));
        Transaction(-400, coffee, 1, U("다방"));
        Transaction(-3, 999, 1, U("주차"));      // category deleted since
        Transaction(-3, -1, 1, U("미분류메모")); // no category
        Transaction(-3, lunch, 1, QString());
        Transaction(-3, salary, 0, U("보너스"));
    }
    void TearDown() override
    {
        ClearItemIndex();
        BookTest::TearDown();
    }

    // Adds a category and returns its key, which a subcategory then passes as its major; -1 makes
    // a major itself. The kind is not the transaction type: kind 0 is searched as type 1, kind 1
    // as type 0, and 2 is the same in both.
    int Category(int kind, int major, const QString& name, const QVariant& use, const QString& keywords)
    {
        EXPECT_TRUE(ExecuteSQL(QStringLiteral("insert into t_item (it_highkey, it_isincome, it_order, it_flag, it_name, "
                                              "it_use, it_prop, it_memo) values (?, ?, 0, -1, ?, ?, -1, ?)"),
                               {major, kind, name, use, keywords}));
        return static_cast<int>(g_db.GetLastInsertKey());
    }
    // Books a transaction on a day relative to the fixed clock, so a negative number lies in the
    // past. The date goes into the statement as SQL text, the other variable values are bound.
    void Transaction(int daysFromToday, int category, int type, const QString& memo)
    {
        const QDate date = Clock::Today().addDays(daysFromToday);
        EXPECT_TRUE(ExecuteSQL(QStringLiteral("insert into t_transfer (t_date, t_low, t_memo, t_from, t_to, t_money, "
                                              "t_type, t_ttype, t_halbu, t_halburate, t_fee, t_card) "
                                              "values (%1, ?, ?, 1, -1, 1000, ?, 2, 0, '', 0, false)")
                                   .arg(DateToSql(date.year(), date.month(), date.day())),
                               {category, memo, type}));
    }

    static QList<ItemCandidate> Find(const char* typed, int type) { return SearchItemIndex(U(typed), type); }

    int food = -1, coffee = -1, lunch = -1, salary = -1, deposit = -1;
};

TEST_F(ItemIndexLoad, ReloadFindsNamesOwnKeywordsAndRecentMemos)
{
    ReloadItemIndex();
    const ItemCandidate Coffee{U("식비 > 커피"), coffee};
    const ItemCandidate Lunch{U("식비 > 점심"), lunch};
    EXPECT_EQ(Find("커피", 1), QList<ItemCandidate>{Coffee});
    EXPECT_EQ(Find("라떼", 1), QList<ItemCandidate>{Coffee}) << "the category's own keyword list";
    EXPECT_EQ(Find("스타벅스", 1), QList<ItemCandidate>{Coffee}) << "a memo, blanks removed";
    EXPECT_EQ(Find("김밥,스타", 1), (QList<ItemCandidate>{Coffee, Lunch})) << "use counter 7 before an unused one";
    EXPECT_TRUE(Find("분식", 1).isEmpty()) << "a memo exactly 180 days old is gone";
    EXPECT_TRUE(Find("다방", 1).isEmpty());
    // Key 999 has no row in t_item, so both names are empty and only the separator is left of the
    // text.
    EXPECT_EQ(Find("주차", 1), (QList<ItemCandidate>{{U(" > "), 999}}));
    // A memo booked without a category (-1) leads to no candidate, unlike one whose category was
    // deleted.
    EXPECT_TRUE(Find("미분류", 1).isEmpty());
    EXPECT_EQ(Find("보너스", 0), (QList<ItemCandidate>{{U("급여 > 월급"), salary}}));
    EXPECT_EQ(Find("적금", 2), (QList<ItemCandidate>{{U("저축 > 적금"), deposit}}));
    EXPECT_TRUE(Find("커피", 0).isEmpty());
    EXPECT_TRUE(Find("식비", 1).isEmpty()) << "majors are not offered by their own name";

    // A later reload forgets what has aged out and takes renamed categories.
    Clock::Advance(qint64(2) * 24 * 3600 * 1000);
    // Two days later the lunch memo of 179 days is 181 days old and drops out, while the coffee
    // memo of 10 days is only 12 days old and must now appear under the new name.
    ASSERT_TRUE(ExecuteSQL(QStringLiteral("update t_item set it_name = ? where it_key = ?"), {U("카페"), coffee}));
    ReloadItemIndex();
    EXPECT_TRUE(Find("김밥", 1).isEmpty());
    EXPECT_EQ(Find("스타벅스", 1), (QList<ItemCandidate>{{U("식비 > 카페"), coffee}}));
}

TEST_F(ItemIndexLoad, LoadTellsWhetherMemosWereRead)
{
    EXPECT_TRUE(LoadAutoCompleteItems(1));
    // The book has a category for type 2 but no transaction of that type, so the result is false
    // although nothing failed.
    EXPECT_FALSE(LoadAutoCompleteItems(2));
    EXPECT_EQ(Find("적금", 2).size(), 1) << "categories load without any memo";
    EXPECT_FALSE(LoadAutoCompleteItems(5));
}

// Each read of the load failing once names the book's trouble, never the statement, and stops the
// load there; a reload of all three indexes tells it once.
TEST_F(ItemIndexLoad, AFailedReadIsToldAndStopsTheLoad)
{
    struct Case {
        const char* name;
        const char* failing;
        bool categories;  // whether the categories were taken before the failure
    };
    for (const Case& c : {Case{"categories", "select lowkey", false}, Case{"memos", "select t_low", true}}) {
        SCOPED_TRACE(c.name);
        // Without this the entries of the previous case could satisfy the searches below.
        ClearItemIndex();
        MessageBoxRecorder boxes;
        {
            // The failure is confined to this block, so the checks after it run with reads working
            // again.
            ReadFailsOnce failing(QString::fromLatin1(c.failing));
            EXPECT_FALSE(LoadAutoCompleteItems(1));
        }
        EXPECT_EQ(boxes.Texts(), QStringList{ReadFailureText()});
        // This word comes from the category's own keyword list, so it is found exactly when the
        // category read succeeded. The word checked next exists only in a memo and must be missing
        // in both cases.
        EXPECT_EQ(Find("라떼", 1).size(), c.categories ? 1 : 0);
        EXPECT_TRUE(Find("스타벅스", 1).isEmpty());
    }

    MessageBoxRecorder boxes;
    // Here each select fails, not just the first, so a reload that went on telling after one
    // failure would leave more than one text.
    g_db.SetFailureInjection([](const QString& statement) { return statement.startsWith(QLatin1String("select")); }, true);
    ReloadItemIndex();
    g_db.SetFailureInjection({});
    EXPECT_EQ(boxes.Texts(), QStringList{ReadFailureText()});
}
}
