/*
 * These tests write books as earlier versions left them, log a user in through OpenUserDB and
 * compare the result with a book created new. Login reads the text in t_version. An older book is
 * first copied to Data/db_backup with a notice, then taken step by step to version 12. The tests
 * check messages, copy, version, schema and rows together, and make a step, the copy or the disk
 * fail to see what state the book is left in. They all work on the shared g_db and g_sUser, so a
 * book must be closed before the login under test opens it again.
 */
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/FileOps.h"
#include "platform/WriteFaults.h"
#include "store/TransferStore.h"
#include "store/UpgradeDB.h"
#include "store/UserDB.h"
#include "tests/store/BookFixture.h"
#include "tests/support/FileFaults.h"
#include "tests/support/MessageBoxRecorder.h"

#include <QDir>
#include <QFile>
#include <cerrno>

using book_fixture::kPassword;
using book_fixture::Rows;

namespace {
// Expected when a step fails or the version row is missing. A copy that cannot be made and a disk
// error bring their own texts in its place.
const QString kUpgradeFailed = QStringLiteral("DB테이블 변경에 실패하였습니다. 제작자에게 문의 하시기 바랍니다.");
// Follows from the clock set in SetUp: user kim at 14:07:09 on 5 March 2008. The seconds are left
// out, so two logins within the same minute lead to the same copy name.
const QString kCopyName = QStringLiteral("kim_2008-03-05_14;07");

// Gives the whole result as one string, columns parted by | and rows by line breaks, so one
// comparison covers values, row count and order. No rows give an empty string.
QString Value(const char* statement, CADODatabase* db = &g_db)
{
    return Rows(QString::fromUtf8(statement), db);
}

// The two-argument arg() fills both places in one pass, so a percent sign inside the id could not
// be taken for a placeholder. For kim it names kim.mdb and the copy's file name.
QString CopyNotice(const QString& id, const QString& stem)
{
    return QStringLiteral("DB구조가 변경되어 db table을 변경합니다.\n\n%1.mdb파일을 data\\db_backup\\%2.mdb 파일로 백업하였습니다.\n\n"
                          "업데이트에 실패했을 경우를 대비해서 당분간은 이 파일을 삭제하지 마시기 바랍니다.\n\n[확인]을 누르면 계속 진행됩니다.")
        .arg(id, stem);
}

QString CopyPath(const QString& stem = kCopyName)
{
    return GetAppPath(QStringLiteral("Data/db_backup/")) + stem + QStringLiteral(".mdb");
}

QStringList Statements(std::initializer_list<const char*> texts)
{
    // The literals are UTF-8 and hold Korean text, so each is converted explicitly.
    QStringList list;
    for (const char* text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

// A user's book as an older version left it, closed.
void MakeBook(const QString& id, const QStringList& statements)
{
    // The book is written directly under Data, so the folder must exist first. A failing ASSERT
    // here leaves only this helper, and the calling test goes on.
    QDir().mkpath(GetAppPath(QStringLiteral("Data")));
    ASSERT_TRUE(book_fixture::CreateEmptyBook(UserDBPath(id)));
    ASSERT_TRUE(book_fixture::Run(statements));
    // Login has to open the file itself, as it would after a program start, and not find the
    // connection still open.
    g_db.Close();
}

// Every table with its columns (name, type, default, key), to compare whole schemas.
QString SchemaOf(CADODatabase* db = &g_db)
{
    QStringList out;
    // SQLite's own tables are left out, because whether they exist depends on the book's history
    // and not on its schema. Sorting by name makes the order in which tables were created or
    // rebuilt irrelevant.
    const QStringList tables =
        Value("select name from sqlite_master where type='table' and name not like 'sqlite%' order by name", db).split(QLatin1Char('\n'));
    for (const QString& table : tables) {
        out.append(table + QLatin1Char(':'));
        // Columns come in table order, so a column added at the wrong place makes the schemas
        // differ even when all names match.
        const QStringList columns = Rows(QStringLiteral("PRAGMA table_info(%1)").arg(table), db).split(QLatin1Char('\n'));
        for (const QString& column : columns) {
            // table_info gives position, name, type, not-null flag, default and key. Fields 1, 2,
            // 4 and 5 are kept, and types are put in lower case because the create statements may
            // differ in spelling there.
            const QStringList f = column.split(QLatin1Char('|'));
            out.append(QStringLiteral("  %1 %2 %3 %4").arg(f.value(1), f.value(2).toLower(), f.value(4), f.value(5)));
        }
    }
    // Views are compared by name only. What itemview returns is checked by the tests that select
    // from it.
    out.append(Value("select name from sqlite_master where type='view'", db));
    return out.join(QLatin1Char('\n'));
}

// The transaction table of versions 2 to 11 (its memo 255 long from 11 on).
const char* const kVersion11Transfer =
    "create table t_transfer ( t_key  integer identity primary key, t_date  date,  t_low integer, t_memo    varchar(255), "
    "t_from\tinteger, t_to\t\tinteger, t_money\tcurrency, t_type\tinteger, t_ttype\tinteger,t_halbu   integer, "
    "t_halburate varchar(10), t_fee currency, t_card bit)";

// Takes the expected schema from a freshly created book, so nothing here has to be rewritten when
// the schema grows. It uses g_db and closes it, so it must run before the book under test is
// opened. EXPECT is used because ASSERT cannot stand in a function that returns a value.
QString CurrentSchema()
{
    const QString path = book_fixture::BookPath(QStringLiteral("current.mdb"));
    g_db.Close();
    EXPECT_TRUE(book_fixture::CreateBook(path));
    const QString schema = SchemaOf();
    g_db.Close();
    QFile::remove(path);
    return schema;
}

// The first books: dates in three columns, the memo as t_name, no valuation, no category
// properties; no view, budget, memo, day, schedule or vault tables.
QStringList FirstVersionBook()
{
    // The rows are picked to catch losses in the rebuild. Item key 4 and transfer key 3 are
    // missing, so renumbering would show. One memo fills all 50 characters, one holds a quote, one
    // amount has a fraction, and the dates do not follow the keys.
    return Statements({
        "create table t_version (pkey integer identity primary key, name varchar(100))",
        "create table t_item (it_key integer identity primary key, it_highkey integer, it_isincome integer, it_order integer, "
        "it_flag integer, it_name varchar(100), it_use integer)",
        "create table t_acctype (at_key  integer IDENTITY primary key, at_name varchar(50), at_type integer, at_order integer)",
        "create table t_account (a_key integer identity primary key, a_kind integer, a_name varchar(50), a_number varchar(50), "
        "a_money currency, a_rate varchar(10), a_month varchar(10), a_outday varchar(15), a_money_month currency, "
        "a_money_plus currency, a_transday integer, a_memo varchar(255))",
        "create table t_transfer (t_key integer identity primary key, t_yyyy integer, t_mm integer, t_dd integer, t_low integer, "
        "t_name varchar(50), t_from integer, t_to integer, t_money currency, t_type integer, t_ttype integer, t_halbu integer, "
        "t_halburate varchar(10), t_fee currency, t_card bit)",
        "create table t_inputs (i_key integer identity primary key, i_datas varchar(255), i_type integer, i_order integer)",
        "insert into t_version values(1,'1')",
        "insert into t_item values (1, -1, 1, 0, 0, '식비', 0)",
        "insert into t_item values (2, 1, 1, 0, 0, '외식', 1)",
        "insert into t_item values (3, -1, 0, 1, 0, '급여', 0)",
        "insert into t_item values (5, 3, 0, 0, 0, '월급', 2)",
        "insert into t_acctype values (1, '통장', 4, 0)",
        "insert into t_account values (1, 1, '월급통장', '123-45', 1000.5, '3.5', '12', '', 0, 0, 25, '메모')",
        "insert into t_account values (2, 1, '카드', '', -200, '', '', '15', 50, 0, 0, '')",
        "insert into t_transfer values (1, 2008, 3, 5, 2, '점심', 1, -1, 12000, 1, 2, 0, '', 0, true)",
        "insert into t_transfer values (2, 2007, 12, 31, 5, 'it''s 월급', -1, 1, 2500000.25, 0, 1, 0, '', 0, false)",
        "insert into t_transfer values (4, 2008, 10, 1, -1, '12345678901234567890123456789012345678901234567890', 1, 2, 30, 2, 0, 3, "
        "'1.5', 100, false)",
        "insert into t_inputs values (1, 'packed', 1, 0)",
    });
}

// Version 9: dates in one column, the memo still 50 long, categories without a memo.
QStringList Version9Book()
{
    QStringList book = Statements({
        "create table t_version (pkey integer identity primary key, name varchar(100))",
        "create table t_item (it_key integer identity primary key, it_highkey integer, it_isincome integer, it_order integer, "
        "it_flag integer, it_name varchar(100), it_use integer, it_prop integer default -1)",
        "create table t_transfer ( t_key  integer identity primary key, t_date  date,  t_low integer, t_memo    varchar(50), "
        "t_from\tinteger, t_to\t\tinteger, t_money\tcurrency, t_type\tinteger, t_ttype\tinteger,t_halbu   integer, "
        "t_halburate varchar(10), t_fee currency, t_card bit)",
        "create view itemview as  select high_t.it_key as highkey, low_t.it_key as lowkey,  high_t.it_name as highname, "
        "low_t.it_name as lowname, high_t.it_order as highorder, low_t.it_order as loworder, high_t.it_isincome as income, "
        "low_t.it_use as lowuse from t_item as high_t, t_item as low_t where low_t.it_key<>-1 and low_t.it_highkey=high_t.it_key ",
    });
    // These tables already had their present form in version 9, so their current create statements
    // serve. Only the version, category and transfer tables and the view are written out above.
    for (SchemaObject object : {SchemaAccType, SchemaAccount, SchemaInputs, SchemaBudget, SchemaBudgetMemo, SchemaDayInfo,
                                SchemaMemo, SchemaAuto, SchemaSecu})
        book.append(SchemaStatement(object));
    // The categories get keys 1 to 4, then 3 is deleted. That leaves a gap and a row, 4, whose
    // parent is gone; the upgrade must keep both as they are. Only category 2 gives it_prop, the
    // others take the default -1.
    book += Statements({
        "insert into t_version values(1,'9')",
        "insert into t_item (it_highkey, it_isincome, it_order, it_flag, it_name, it_use) values (-1, 1, 0, 0, '식비', 0)",
        "insert into t_item (it_highkey, it_isincome, it_order, it_flag, it_name, it_use, it_prop) values (1, 1, 0, 0, '외식', 1, 2)",
        "insert into t_item (it_highkey, it_isincome, it_order, it_flag, it_name, it_use) values (-1, 0, 1, 0, '급여', 0)",
        "insert into t_item (it_highkey, it_isincome, it_order, it_flag, it_name, it_use) values (3, 0, 0, 0, '월급', 0)",
        "delete from t_item where it_key=3",
        "insert into t_account (a_kind, a_name, a_money, a_valuemoney, a_check) values (1, '통장', 10.25, 11, 2)",
        "insert into t_transfer (t_date, t_low, t_memo, t_from, t_to, t_money, t_type, t_ttype, t_card) values "
        "(#3/5/2008#, 2, '점심', 1, -1, 12000, 1, 2, true)",
        "insert into t_memo (tdate, title, tmemo) values (#3/5/2008#, '제목', '메모')",
        "insert into t_buget (yearmonth, item, bmoney) values (200803, 1, 300000)",
        "insert into t_buget_memo values (200803, '예산')",
        "insert into t_dayinfo (tmonth, tday, isholi, islunar, name) values (3, 5, false, true, '생일')",
        "insert into t_auto (a_mode, a_type, a_datas, a_next) values (1, 2, 'packed', #4/5/2008#)",
        "insert into t_secu (s_pw, s_title) values ('check', '은행')",
        "insert into t_inputs (i_datas, i_type, i_order) values ('packed', 1, 0)",
    });
    return book;
}
}

// Fixes the time for all upgrade tests, since the copy's name and the notice contain it.
class UpgradeTest : public UserBookTest
{
protected:
    void SetUp() override
    {
        UserBookTest::SetUp();
        Clock::SetFixed(QDateTime(QDate(2008, 3, 5), QTime(14, 7, 9)));
    }

    // Logs kim in on the book: one copy and its notice, then the current schema and version.
    static void UpgradeOnLogin(const QStringList& book)
    {
        // Must come before MakeBook, because it opens and closes another book on the same
        // connection.
        const QString current = CurrentSchema();
        MakeBook(QStringLiteral("kim"), book);
        MessageBoxRecorder boxes;
        // A failure here ends only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
        // stop as well.
        ASSERT_TRUE(OpenUserDB(QStringLiteral("kim"), kPassword));
        EXPECT_EQ(boxes.Texts(), QStringList({CopyNotice(QStringLiteral("kim"), kCopyName)}));
        EXPECT_TRUE(QFile::exists(CopyPath()));
        EXPECT_EQ(Value("select name from t_version"), QStringLiteral("12"));
        EXPECT_EQ(SchemaOf(), current);
    }
};

// Runs every step in one login, from version 1 to 12, and then looks at each table, the copy and a
// second login.
TEST_F(UpgradeTest, FirstVersionBookReachesTheCurrentSchemaWithEveryRow)
{
    const QString current = CurrentSchema();
    MakeBook(QStringLiteral("kim"), FirstVersionBook());
    MessageBoxRecorder boxes;
    ASSERT_TRUE(OpenUserDB(QStringLiteral("kim"), kPassword));
    EXPECT_EQ(boxes.Texts(), QStringList({CopyNotice(QStringLiteral("kim"), kCopyName)}));
    EXPECT_EQ(g_sUser, QStringLiteral("kim"));

    // The version row is updated in place: still one row, with key 1.
    EXPECT_EQ(Value("select pkey, name from t_version"), QStringLiteral("1|12"));
    EXPECT_EQ(SchemaOf(), current);
    // Keys and parent links stay, including 5 below 3. Each row gains the default property -1 and
    // an empty memo at the end.
    EXPECT_EQ(Value("select * from t_item order by it_key"),
              QStringLiteral("1|-1|1|0|0|식비|0|-1|\n2|1|1|0|0|외식|1|-1|\n3|-1|0|1|0|급여|0|-1|\n5|3|0|0|0|월급|2|-1|"));
    EXPECT_EQ(Value("select highname, lowname, income from itemview order by lowkey"), QStringLiteral("식비|외식|1\n급여|월급|0"));
    EXPECT_EQ(Value("select * from t_acctype"), QStringLiteral("1|통장|4|0"));
    // The valuation column stands in the middle, right after a_money, and starts at 0, while the
    // check link at the end starts at -1. Copying by position would push the rate 3.5 into the
    // valuation.
    EXPECT_EQ(Value("select * from t_account order by a_key"),
              QStringLiteral("1|1|월급통장|123-45|1000.5|0|3.5|12||0|0|25|메모|-1\n2|1|카드||-200|0|||15|50|0|0||-1"));
    // One date column in stored form, so periods and order work on it.
    EXPECT_EQ(Value("select * from t_transfer order by t_date"),
              QStringLiteral("2|2007-12-31 00:00:00|5|it's 월급|-1|1|2500000.25|0|1|0||0|F||||\n"
                             "1|2008-03-05 00:00:00|2|점심|1|-1|12000|1|2|0||0|T||||\n"
                             "4|2008-10-01 00:00:00|-1|12345678901234567890123456789012345678901234567890|1|2|30|2|0|3|1.5|100|F||||"));
    // The end day is included because dates are stored at midnight. The rows of December 2007 and
    // October 2008 fall outside, which leaves key 1.
    EXPECT_EQ(Value("select t_key from t_transfer where t_date >= #3/1/2008# and t_date <= #3/5/2008#"), QStringLiteral("1"));
    EXPECT_EQ(Value("select * from t_inputs"), QStringLiteral("1|packed|1|0"));
    // The memo takes 255 characters now; keys go on after the highest ever given.
    const QString memo(255, QChar(u'메'));
    // Each of these characters takes three bytes in UTF-8, so 255 of them pass only if the limit
    // counts characters and not bytes.
    ASSERT_TRUE(g_db.Execute(QStringLiteral("insert into t_transfer (t_date, t_memo) values (#3/6/2008#, '%1')").arg(memo)));
    // The highest transfer key was 4, so the next is 5; the gap at 3 is not filled.
    EXPECT_EQ(Value("select @@identity"), QStringLiteral("5"));
    // One character more, 256, is refused and not cut short.
    EXPECT_FALSE(g_db.Execute(QStringLiteral("insert into t_transfer (t_memo) values ('%1')").arg(memo + QLatin1Char('x'))));
    ASSERT_TRUE(g_db.Execute(QStringLiteral("insert into t_item (it_name) values ('새')")));
    // The highest category key was 5, so 6 follows and 4 stays unused.
    EXPECT_EQ(Value("select @@identity"), QStringLiteral("6"));

    // The copy holds the book as it was.
    CADODatabase copy;
    // The copy opens with the user's own password, so it can take the book's place as it is.
    ASSERT_TRUE(copy.Open(book_fixture::ConnectionText(CopyPath()), QString(), kPassword));
    EXPECT_EQ(Value("select name from t_version", &copy), QStringLiteral("1"));
    EXPECT_EQ(Value("select t_yyyy, t_mm, t_dd, t_name from t_transfer where t_key=1", &copy), QStringLiteral("2008|3|5|점심"));
    copy.Close();

    // The next login finds the book current: no copy, no message.
    boxes.Clear();
    // An hour later a second copy would get another name, with 15;07, and so would show in the
    // folder listing below instead of hiding behind the first.
    Clock::Advance(3600 * 1000);
    ASSERT_TRUE(OpenUserDB(QStringLiteral("kim"), kPassword));
    EXPECT_TRUE(boxes.Texts().isEmpty());
    EXPECT_EQ(QDir(GetAppPath(QStringLiteral("Data/db_backup"))).entryList(QDir::Files), QStringList({kCopyName + QStringLiteral(".mdb")}));
}

TEST_F(UpgradeTest, Version9BookKeepsItsCategoriesAndEveryRow)
{
    // The helper's ASSERTs return only from the helper; this wrapper ends the test too, so the
    // queries below do not run on a book that was not upgraded.
    ASSERT_NO_FATAL_FAILURE(UpgradeOnLogin(Version9Book()));
    // Category 2 keeps its own property 2 and is not reset to -1. Row 4 stays although its parent
    // 3 no longer exists.
    EXPECT_EQ(Value("select * from t_item order by it_key"),
              QStringLiteral("1|-1|1|0|0|식비|0|-1|\n2|1|1|0|0|외식|1|2|\n4|3|0|0|0|월급|0|-1|"));
    // The view joins each category to its parent, so row 4 drops out here while it remains in the
    // table.
    EXPECT_EQ(Value("select highname, lowname, lowmemo from itemview"), QStringLiteral("식비|외식|"));
    EXPECT_EQ(Value("select a_name, a_money, a_valuemoney, a_check from t_account"), QStringLiteral("통장|10.25|11|2"));
    EXPECT_EQ(Value("select t_key, t_date, t_memo, t_card from t_transfer"), QStringLiteral("1|2008-03-05 00:00:00|점심|T"));
    EXPECT_EQ(Value("select tdate, title, tmemo from t_memo"), QStringLiteral("2008-03-05 00:00:00|제목|메모"));
    EXPECT_EQ(Value("select yearmonth, item, bmoney from t_buget"), QStringLiteral("200803|1|300000"));
    EXPECT_EQ(Value("select * from t_buget_memo"), QStringLiteral("200803|예산"));
    EXPECT_EQ(Value("select tmonth, tday, isholi, islunar, name from t_dayinfo"), QStringLiteral("3|5|F|T|생일"));
    // The insert gave no a_count, so -1 is the column's default, just as s_a1 is below.
    EXPECT_EQ(Value("select a_datas, a_next, a_count from t_auto"), QStringLiteral("packed|2008-04-05 00:00:00|-1"));
    EXPECT_EQ(Value("select s_pw, s_title, s_a1 from t_secu"), QStringLiteral("check|은행|-1"));
    EXPECT_EQ(Value("select i_datas from t_inputs"), QStringLiteral("packed"));
    ASSERT_TRUE(g_db.Execute(QStringLiteral("insert into t_item (it_name) values ('새')")));
    EXPECT_EQ(Value("select @@identity"), QStringLiteral("5"));
}

// A version-11 book keeps every row and balance; its rows, which never kept what their booking
// moved, are taken back by the accounts as they are then: the check link followed whatever the
// card's kind has become. Rows booked from now on keep their own.
TEST_F(UpgradeTest, Version11BookKeepsEveryRowAndBalance)
{
    // Everything has its current form except the transfer table, so only the last step has work to
    // do.
    QStringList book;
    for (int i = 0; i < SchemaCount; ++i)
        book.append(i == SchemaTransfer ? QString::fromUtf8(kVersion11Transfer) : SchemaStatement(static_cast<SchemaObject>(i)));
    // The balances already contain both bookings. Card 1 is linked to bank 2, so its 10000 came
    // off the bank: 500000 became 490000 and the card stayed at 0. Card 3 has no link and carries
    // its own 30000 as -30000.
    book += Statements({
        "insert into t_version values(1,'11')",
        "insert into t_acctype (at_key, at_name, at_type, at_order) values (1, '체크카드', 3, 0)",
        "insert into t_acctype (at_key, at_name, at_type, at_order) values (2, '통장', 4, 1)",
        "insert into t_acctype (at_key, at_name, at_type, at_order) values (3, '신용카드', 2, 2)",
        "insert into t_account (a_key, a_kind, a_name, a_money, a_valuemoney, a_check) values (1, 1, '체크', 0, 0, 2)",
        "insert into t_account (a_key, a_kind, a_name, a_money, a_valuemoney) values (2, 2, '통장', 490000, 0)",
        "insert into t_account (a_key, a_kind, a_name, a_money, a_valuemoney) values (3, 3, '카드', -30000, 0)",
        "insert into t_transfer (t_key, t_date, t_low, t_memo, t_from, t_to, t_money, t_type, t_ttype, t_halbu, t_fee, t_card) "
        "values (1, #3/1/2008#, 2, '장보기', 1, -1, 10000, 1, 2, -1, 0, 0)",
        // A card flag written by hand as 1.
        "insert into t_transfer (t_key, t_date, t_low, t_memo, t_from, t_to, t_money, t_type, t_ttype, t_halbu, t_fee, t_card) "
        "values (2, #3/2/2008#, 2, '외식', 3, -1, 30000, 1, 2, 0, 0, 1)",
    });
    ASSERT_NO_FATAL_FAILURE(UpgradeOnLogin(book));
    // The last two columns stay empty for old rows, since what their booking moved cannot be known
    // afterwards. That emptiness is what sends DeleteTransfer to the account links later on.
    EXPECT_EQ(Value("select t_key, t_date, t_memo, t_from, t_to, t_money, t_card, t_movedfrom, t_movedto from t_transfer order by t_key"),
              QStringLiteral("1|2008-03-01 00:00:00|장보기|1|-1|10000|F||\n2|2008-03-02 00:00:00|외식|3|-1|30000|T||"));
    // The flag written as 1 must be turned into the stored form of true, or a comparison with true
    // would miss this row.
    EXPECT_EQ(Value("select t_key from t_transfer where t_card=true"), QStringLiteral("2"));
    EXPECT_EQ(Value("select a_key, a_money from t_account order by a_key"), QStringLiteral("1|0\n2|490000\n3|-30000"));

    // The card's kind is no check card any more: an old row still goes back to the bank it was
    // linked to, a new one stays on the card and goes back there.
    ASSERT_TRUE(g_db.Execute(QStringLiteral("update t_acctype set at_type=1 where at_key=1")));
    _tagTransfer fresh;
    fresh.year = 2008;
    fresh.month = 3;
    fresh.day = 5;
    fresh.type = TransType::Expense;
    fresh.money = 5000;
    fresh.from = 1;
    ASSERT_TRUE(InsertTransfer(fresh));
    // The new 5000 stays on card 1, and bank 2 is untouched although the link is still there.
    EXPECT_EQ(Value("select a_key, a_money from t_account order by a_key"), QStringLiteral("1|-5000\n2|490000\n3|-30000"));
    // Taking back row 1 gives 10000 to bank 2, from 490000 to 500000, and row 2 brings card 3 from
    // -30000 to 0. Card 1 keeps its -5000.
    ASSERT_TRUE(DeleteTransfer(1));
    ASSERT_TRUE(DeleteTransfer(2));
    EXPECT_EQ(Value("select a_key, a_money from t_account order by a_key"), QStringLiteral("1|-5000\n2|500000\n3|0"));
    // InsertTransfer has put the new key into fresh. This row goes back to card 1, where it was
    // booked: -5000 plus 5000 is 0.
    ASSERT_TRUE(DeleteTransfer(fresh.key));
    EXPECT_EQ(Value("select a_key, a_money from t_account order by a_key"), QStringLiteral("1|0\n2|500000\n3|0"));
}

// The leading number of the version text decides: 12 beta counts as current, 13 only brings a
// warning, and abc is copied like an old book yet keeps its text. Without a version row the login
// fails before any copy is made.
TEST_F(UpgradeTest, VersionTextDecidesWhatHappens)
{
    struct Case {
        const char* name;
        QStringList changes; // run on a current book before it is reopened
        bool opens;
        const char* versionAfter;
        bool copy;
        bool newer;
    };
    // For version 10 the transfer table already has the 255 memo, so the step to 11 must also pass
    // on a table that needs no change.
    const Case cases[] = {
        {"current", {}, true, "12", false, false},
        {"newer", Statements({"update t_version set name='13'"}), true, "13", false, true},
        {"last step only", Statements({"drop table t_transfer", kVersion11Transfer, "update t_version set name='11'"}), true, "12", true, false},
        {"last two steps", Statements({"drop table t_transfer", kVersion11Transfer, "update t_version set name='10'"}), true, "12", true, false},
        {"not a number", Statements({"update t_version set name='abc'"}), true, "abc", true, false},
        {"number with text behind", Statements({"update t_version set name='12 beta'"}), true, "12 beta", false, false},
        {"no version row", Statements({"delete from t_version"}), false, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxRecorder boxes;
        // CreateUserDB leaves the new book open in g_db, so the changes can run on it at once.
        ASSERT_TRUE(CreateUserDB(QStringLiteral("kim"), kPassword));
        ASSERT_TRUE(book_fixture::Run(c.changes));
        ASSERT_TRUE(g_db.Execute(QStringLiteral("insert into t_memo (title) values ('kept')")));
        // Creating the book may have set the user, so it is cleared to make the later check depend
        // on OpenUserDB alone.
        g_sUser.clear();

        EXPECT_EQ(OpenUserDB(QStringLiteral("kim"), kPassword), c.opens);
        QStringList expected;
        if (c.newer)
            expected << QStringLiteral("사용하고자 하는 가계부 데이타 파일이\n\n현재 사용하는 페니웰의 버전보다 상위 버전의 페니웰로 "
                                       "만들어졌습니다.\n\n상위버전의 페니웰을 사용하기를 권해드립니다.");
        if (c.copy)
            expected << CopyNotice(QStringLiteral("kim"), kCopyName);
        if (!c.opens)
            expected << kUpgradeFailed;
        EXPECT_EQ(boxes.Texts(), expected);
        EXPECT_EQ(QFile::exists(CopyPath()), c.copy);
        EXPECT_EQ(g_sUser, c.opens ? QStringLiteral("kim") : QString());
        // A book whose upgrade failed is not left open.
        EXPECT_EQ(g_db.IsOpen(), c.opens);
        // A failed login has closed the book; Open without arguments opens the same one again so
        // its contents can be read.
        ASSERT_TRUE(g_db.IsOpen() || g_db.Open());
        EXPECT_EQ(Value("select name from t_version"), QString::fromUtf8(c.versionAfter));
        EXPECT_EQ(Value("select title from t_memo"), QStringLiteral("kept"));

        g_db.Close();
        // The copy goes with the folder. Otherwise the next case would find it and could not tell
        // whether its own login made one.
        QDir(GetAppPath(QStringLiteral("Data"))).removeRecursively();
    }
}

TEST_F(UpgradeTest, FailedStepLeavesThePreviousVersionAndCanRunAgain)
{
    MakeBook(QStringLiteral("kim"), FirstVersionBook());
    // Counts over both passes and the final login, so the expected value is a running total.
    int consoles = 0;
    bool ctrl = false;
    UserDBHooks::isCtrlKeyDown = [&] { return ctrl; };
    UserDBHooks::openSqlConsole = [&] {
        ++consoles;
        // The console works on the failing book, which is closed after it.
        EXPECT_TRUE(g_db.IsOpen());
        EXPECT_EQ(Value("select name from t_version"), QStringLiteral("5"));
    };
    // Only this exact statement fails. It is the last part of rebuilding the category table, when
    // the rows have already been copied, so the undo has real work to take back.
    g_db.SetFailureInjection([](const QString& statement) { return statement == QStringLiteral("Drop table t_item_bk"); });

    // Step 6 fails after its copy: the book stays at 5 with its category table whole.
    for (bool held : {false, true}) {
        // The first pass starts at version 1 and the second at 5, where the first one stopped.
        // Both fail in the same step, and only the second, with the key held, offers the console.
        SCOPED_TRACE(held);
        ctrl = held;
        MessageBoxRecorder boxes;
        EXPECT_FALSE(OpenUserDB(QStringLiteral("kim"), kPassword));
        EXPECT_EQ(boxes.Texts(), QStringList({CopyNotice(QStringLiteral("kim"), kCopyName), kUpgradeFailed}));
        EXPECT_EQ(consoles, held ? 1 : 0);
        EXPECT_TRUE(g_sUser.isEmpty());
        EXPECT_FALSE(g_db.IsOpen());
        ASSERT_TRUE(g_db.Open());
        EXPECT_EQ(Value("select name from t_version"), QStringLiteral("5"));
        EXPECT_EQ(Value("select count(*) from t_item"), QStringLiteral("4"));
        // The helper table t_item_bk is gone as well, otherwise a later run of the same step would
        // collide with it.
        EXPECT_EQ(Value("select name from sqlite_master where name like 't_item%' order by name"), QStringLiteral("t_item"));
        // The cause of the failure outlasts reopening the book and the successful queries above.
        EXPECT_TRUE(g_db.GetLastErrorText().contains(QStringLiteral("injected")));
    }

    // Within the same minute the first copy stays as it was: the book before any step.
    g_db.SetFailureInjection({});
    MessageBoxRecorder boxes;
    ASSERT_TRUE(OpenUserDB(QStringLiteral("kim"), kPassword));
    EXPECT_EQ(boxes.Texts(), QStringList({CopyNotice(QStringLiteral("kim"), kCopyName)}));
    // The steps go on from 5, not from the start; running the earlier ones again would meet tables
    // already changed.
    EXPECT_EQ(Value("select name from t_version"), QStringLiteral("12"));
    EXPECT_EQ(Value("select count(*) from t_item"), QStringLiteral("4"));
    CADODatabase copy;
    ASSERT_TRUE(copy.Open(book_fixture::ConnectionText(CopyPath()), QString(), kPassword));
    // The copy still shows 1, though the book stood at 5 in the later logins, so an existing copy
    // is not overwritten.
    EXPECT_EQ(Value("select name from t_version", &copy), QStringLiteral("1"));
    // The key still counts as held from the second pass, but a login that succeeds offers no
    // console.
    EXPECT_EQ(consoles, 1);
}

// Without a copy no step may run, because a failed upgrade would leave the user nothing to go back
// to.
TEST_F(UpgradeTest, NoCopyNoUpgrade)
{
    MakeBook(QStringLiteral("kim"), FirstVersionBook());
    // Something that is not a folder stands where the copies go.
    QFile blocker(GetAppPath(QStringLiteral("Data/db_backup")));
    // An empty file with the folder's name makes it impossible to create the folder or a file in
    // it.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    MessageBoxRecorder boxes;
    EXPECT_FALSE(OpenUserDB(QStringLiteral("kim"), kPassword));
    // The copy's message says why; no second box follows it.
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Texts()[0].contains(QStringLiteral("kim.mdb파일을 백업하지 못했습니다")));
    EXPECT_FALSE(g_db.IsOpen());
    ASSERT_TRUE(g_db.Open());
    EXPECT_EQ(Value("select name from t_version"), QStringLiteral("1"));
    // The three date columns still exist, so not even the first step has begun.
    EXPECT_EQ(Value("select t_yyyy from t_transfer where t_key=1"), QStringLiteral("2008"));
}

// Covers two ways a login writes to the book: the upgrade, and the renewal of rule triggers in a
// book that is already current. In both, the message must name the disk's error instead of the
// general upgrade failure.
TEST_F(UpgradeTest, UpgradeAndRuleRefreshOnAFailingDiskNameTheCause)
{
    const QString book = UserDBPath(QStringLiteral("kim"));
    struct Case {
        const char* name;
        QStringList older; // what makes the book meet the upgrade or the refresh
        bool copy;
        int error;
        QString cause;
    };
    const QStringList version11 = Statements({"drop table t_transfer", kVersion11Transfer, "update t_version set name='11'"});
    // The version stays 12, so no upgrade and no copy follow; the missing triggers alone make the
    // login write.
    const QStringList earlierRules = Statements({"drop trigger pw_rules_ins_t_memo", "drop trigger pw_rules_upd_t_memo"});
    const Case cases[] = {
        {"upgrade, full disk", version11, true, ENOSPC, DiskFullText(book)},
        {"upgrade, read-only", version11, true, EROFS, ReadOnlyText(book)},
        {"upgrade, input/output error", version11, true, EIO, IoErrorText(book)},
        {"refresh, full disk", earlierRules, false, ENOSPC, DiskFullText(book)},
        {"refresh, read-only", earlierRules, false, EROFS, ReadOnlyText(book)},
        {"refresh, input/output error", earlierRules, false, EIO, IoErrorText(book)},
    };
    int consoles = 0;
    UserDBHooks::isCtrlKeyDown = [] { return true; };
    UserDBHooks::openSqlConsole = [&] { ++consoles; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(GetAppPath(QStringLiteral("Data"))).removeRecursively();
        ASSERT_TRUE(CreateUserDB(QStringLiteral("kim"), kPassword));
        ASSERT_TRUE(book_fixture::Run(c.older));
        g_db.Close();
        g_sUser.clear();
        // Read after closing, so the file holds everything and can be compared byte by byte later.
        const QByteArray before = FileBytes(book);

        MessageBoxRecorder boxes;
        {
            // The copy is written; the book and its journal are not.
            const auto previous = WriteFaults::SetHandler([&](WriteFaults::Op op, const QString& path, qint64) {
                // The journal's name begins with the book's path, so the prefix covers both. The
                // copy lies in db_backup under another path and gets 0, which lets its write go
                // through.
                return op == WriteFaults::Op::Write && path.startsWith(book) ? c.error : 0;
            });
            const int consolesBefore = consoles;
            EXPECT_FALSE(OpenUserDB(QStringLiteral("kim"), kPassword));
            // Put back before the next case, which has to create its book on a working disk. The
            // checks above are EXPECTs, so this line is reached even when one fails.
            WriteFaults::SetHandler(previous);
            EXPECT_EQ(consoles, consolesBefore + 1) << "the console is still offered";
        }
        // The notice comes first because the copy is made before the first write to the book. A
        // refresh makes no copy and shows the cause alone.
        QStringList expected;
        if (c.copy)
            expected << CopyNotice(QStringLiteral("kim"), kCopyName);
        expected << c.cause;
        EXPECT_EQ(boxes.Texts(), expected);
        EXPECT_FALSE(g_db.IsOpen());
        EXPECT_EQ(FileBytes(book), before) << "the book stays as it was";
    }
}
