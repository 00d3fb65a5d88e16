/*
 * Drives the database layer against real encrypted book files: statements in the book's own SQL
 * dialect go in through g_db, and what was stored comes back as one text to compare. The BookTest
 * cases work on a book that is already open, while the BookFile cases create, close and reopen
 * their own. The connection g_db is shared with the query runners and transaction guards, so
 * closing it, injecting failures or changing its connection text affects whatever runs next. One
 * test goes around the layer with the raw SQLite interface to leave a book as an earlier program
 * did, which needs g_db closed first.
 */
#include "platform/AppPaths.h"
#include "platform/Cp949.h"
#include "store/CADORecordset.h"
#include "store/CTransactionGuard.h"
#include "store/DataHelpers.h"
#include "store/QueryRunners.h"
#include "tests/store/BookFixture.h"
#include "tests/support/MemoryList.h"
#include "tests/support/MessageBoxRecorder.h"

#include <QFile>
#include <QLocale>
#include <clocale>

// Must stand before the include: the SQLCipher header declares sqlite3_key only when this is
// defined.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

using book_fixture::ConnectionText;
using book_fixture::kPassword;
using book_fixture::Rows;

namespace {
// Meant for statements that should succeed: a failure is reported with the statement and the
// engine's message. Where a refusal is expected the tests call g_db.Execute directly, since this
// helper would fail the test.
bool Exec(const char* statement)
{
    const bool ok = g_db.Execute(QString::fromUtf8(statement));
    if (!ok)
        ADD_FAILURE() << statement << ": " << g_db.GetLastErrorDescription().toStdString();
    return ok;
}

// Fields are joined by a bar and records by a line feed; a null reads as nothing and a yes/no
// value as T or F. A null first field followed by 1 therefore gives "|1".
QString Value(const char* statement)
{
    return Rows(QString::fromUtf8(statement));
}
}

TEST_F(BookTest, AmountsAreExactToFourDecimals)
{
    struct Case { const char* written; const char* read; };
    // Amounts are rounded to four decimals when written: 1.234560 is kept as 1.2346, and -0.000040
    // becomes a plain 0 without a minus sign.
    const Case cases[] = {
        {"1234.500000", "1234.5"}, {"1000.000000", "1000"}, {"0.100000", "0.1"}, {"-200.500000", "-200.5"},
        {"1.234560", "1.2346"}, {"-0.000040", "0"}, {"99999999.999900", "99999999.9999"}, {"0.30000000000000004", "0.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        ASSERT_TRUE(g_db.Execute(QStringLiteral("delete from t_account")));
        ASSERT_TRUE(g_db.Execute(QStringLiteral("insert into t_account (a_name, a_money) values ('a', %1)").arg(QString::fromUtf8(c.written))));
        EXPECT_EQ(Value("select a_money from t_account").toStdString(), c.read);
    }

    // A balance that goes up and down by the same fractions comes back to exactly zero.
    ASSERT_TRUE(Exec("delete from t_account"));
    ASSERT_TRUE(Exec("insert into t_account (a_name, a_money) values ('a', 0)"));
    // In binary 0.1 + 0.2 is 0.30000000000000004; unless the balance is rounded after each update,
    // such residue stays in it. No row is inserted in the loops, so GetLastInsertKey keeps naming
    // this account.
    const double steps[] = {0.1, 0.2, 0.3, 1234.5678, 0.7, 19.99};
    for (double step : steps)
        ASSERT_TRUE(g_db.Execute(QStringLiteral("update  t_account set a_money= a_money+%1 where a_key=%2").arg(DoubleToStr(step)).arg(g_db.GetLastInsertKey())));
    for (double step : steps)
        ASSERT_TRUE(g_db.Execute(QStringLiteral("update  t_account set a_money= a_money-%1 where a_key=%2").arg(DoubleToStr(step)).arg(g_db.GetLastInsertKey())));
    EXPECT_EQ(Value("select a_money from t_account").toStdString(), "0");
    // A negated step puts two minus signs together, as in "a_money--0.100000". Plain SQLite takes
    // that for a comment and drops the rest of the line, where clause included. The first loop
    // would then change nothing, and the second would leave -1255.8578 instead of 0.
    for (double step : steps)
        ASSERT_TRUE(g_db.Execute(QStringLiteral("update  t_account set a_money= a_money-%1 where a_key=%2").arg(DoubleToStr(-step)).arg(g_db.GetLastInsertKey())));
    for (double step : steps)
        ASSERT_TRUE(g_db.Execute(QStringLiteral("update  t_account set a_money= a_money+%1 where a_key=%2").arg(DoubleToStr(-step)).arg(g_db.GetLastInsertKey())));
    EXPECT_EQ(Value("select a_money from t_account").toStdString(), "0");
    // The comparison runs in the engine on the stored number, because a tiny remainder could still
    // be shown as "0".
    EXPECT_EQ(Value("select count(*) from t_account where a_money = 0").toStdString(), "1");
    EXPECT_EQ(Value("select count(*) from t_account where a_money < 0 or a_money > 0").toStdString(), "0");

    // Sums read without binary residue, as text and as a number; bound amounts are rounded too.
    ASSERT_TRUE(Exec("insert into t_transfer (t_money, t_fee) values (0.1, 0.000049)"));
    ASSERT_TRUE(g_db.Execute(QStringLiteral("insert into t_transfer (t_money, t_fee) values (?, ?)"), {0.2, 1.00005}));
    EXPECT_EQ(Value("select @@identity"), QStringLiteral("2"));
    // The literal fee 0.000049 rounds to 0 and the bound 1.00005 to 1.0001, so the fees add up to
    // 1.0001. Literal and bound amounts thus follow the same rule.
    EXPECT_EQ(Value("select sum(t_money), sum(t_fee) from t_transfer").toStdString(), "0.3|1.0001");
    CADORecordset rs;
    ASSERT_TRUE(rs.Open(QStringLiteral("select sum(t_money) from t_transfer")));
    double sum = 0;
    ASSERT_TRUE(rs.GetFieldValue(0, sum));
    // EXPECT_EQ compares doubles exactly, so the sum has to be the very double that 0.3 is, not
    // the slightly larger result of 0.1 + 0.2.
    EXPECT_EQ(sum, 0.3);
}

TEST_F(BookTest, AmountsDoNotDependOnTheLocale)
{
    const QLocale previous;
    // German writes a decimal comma. If the locale reached the statement text, 1234.5 would become
    // "1234,5", which SQL reads as two values.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // setlocale returns null when the system lacks this locale and then changes nothing; the test
    // goes on with Qt's locale alone, and the C locale is put back only if it was changed.
    const char* const cLocale = std::setlocale(LC_ALL, "de_DE.UTF-8");
    ASSERT_TRUE(g_db.Execute(QStringLiteral("insert into t_account (a_name, a_money) values ('a', %1)").arg(DoubleToStr(1234.5))));
    ASSERT_TRUE(g_db.Execute(QStringLiteral("insert into t_account (a_name, a_money) values ('b', ?)"), {0.25}));
    EXPECT_EQ(Value("select a_money from t_account order by a_key").toStdString(), "1234.5\n0.25");
    EXPECT_EQ(Value("select sum(a_money) from t_account").toStdString(), "1234.75");
    if (cLocale)
        std::setlocale(LC_ALL, "C");
    QLocale::setDefault(previous);
}

TEST_F(BookTest, FieldFormsAndTheirNullRules)
{
    // Only t_low is filled, which leaves the four other selected columns null for the first
    // record.
    ASSERT_TRUE(Exec("insert into t_transfer (t_low) values (5)"));
    ASSERT_TRUE(Exec("insert into t_transfer (t_date, t_money, t_memo, t_card, t_low) values (#1/31/2026#, 1234.5, '메모', true, -7)"));
    CADORecordset rs;
    ASSERT_TRUE(rs.Open(QStringLiteral("select t_date, t_money, t_memo, t_card, t_low from t_transfer order by t_key")));
    ASSERT_EQ(rs.GetRecordCount(), 2);
    ASSERT_EQ(rs.GetFieldCount(), 5);
    EXPECT_EQ(rs.GetFieldName(3), QStringLiteral("t_card"));

    // The null row: "" as text, 0 as numbers, the null date, false.
    rs.MoveFirst();
    // Column 4 is left out because it holds 5. Each variable starts with a value that differs from
    // the expected one, so a read that returned true without storing anything would be noticed. A
    // null can be read in every one of these forms, whatever the type of its column.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        QString text = QStringLiteral("x");
        int integer = 9;
        double real = 9;
        QDateTime date = QDateTime::currentDateTime();
        bool flag = true;
        EXPECT_TRUE(rs.GetFieldValue(i, text));
        EXPECT_TRUE(rs.GetFieldValue(i, integer));
        EXPECT_TRUE(rs.GetFieldValue(i, real));
        EXPECT_TRUE(rs.GetFieldValue(i, date));
        EXPECT_TRUE(rs.GetFieldValue(i, flag));
        EXPECT_EQ(text, QString());
        EXPECT_EQ(integer, 0);
        EXPECT_EQ(real, 0.0);
        EXPECT_FALSE(date.isValid());
        EXPECT_FALSE(flag);
    }

    rs.MoveNext();
    QString text;
    EXPECT_TRUE(rs.GetFieldValue(0, text));
    // A date stored without a time reads as midnight; with a format given, the text follows that
    // format instead.
    EXPECT_EQ(text, QStringLiteral("2026-01-31 00:00:00"));
    EXPECT_TRUE(rs.GetFieldValue(0, text, QStringLiteral("%Y/%m/%d")));
    EXPECT_EQ(text, QStringLiteral("2026/01/31"));
    QDateTime date;
    EXPECT_TRUE(rs.GetFieldValue(0, date));
    EXPECT_EQ(date.date(), QDate(2026, 1, 31));
    double money = 0;
    EXPECT_TRUE(rs.GetFieldValue(1, money));
    EXPECT_EQ(money, 1234.5);
    int bit = 0;
    bool flag = false;
    // One true value in three forms: the text T, the integer -1 and the bool true. Code that
    // compares the integer with 1 would miss it.
    EXPECT_TRUE(rs.GetFieldValue(3, text));
    EXPECT_EQ(text, QStringLiteral("T"));
    EXPECT_TRUE(rs.GetFieldValue(3, bit));
    EXPECT_EQ(bit, -1);
    EXPECT_TRUE(rs.GetFieldValue(3, flag));
    EXPECT_TRUE(flag);
    int low = 0;
    EXPECT_TRUE(rs.GetFieldValue(4, low));
    EXPECT_EQ(low, -7);

    // A field read in a form its type does not have fails and leaves the value alone.
    date = QDateTime();
    // Unlike a null, a value that is present must suit the form asked for: a memo is no date and
    // the integer -7 no yes/no value. Index 5 lies past the five columns 0 to 4.
    EXPECT_FALSE(rs.GetFieldValue(2, date));
    EXPECT_FALSE(date.isValid());
    flag = true;
    EXPECT_FALSE(rs.GetFieldValue(4, flag));
    EXPECT_TRUE(flag);
    EXPECT_FALSE(rs.GetFieldValue(5, text));

    // Past the last record nothing reads.
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_FALSE(rs.GetFieldValue(0, text));

    // A recordset whose query failed keeps the error and reads nothing.
    CADORecordset failed;
    EXPECT_FALSE(failed.Open(QStringLiteral("select t_nothing from t_transfer")));
    // The error text begins with the statement that failed, so a message made from it shows which
    // query was meant.
    EXPECT_TRUE(failed.GetLastErrorText().startsWith(QStringLiteral("Query = select t_nothing from t_transfer\nCADORecordset Error\n")));
    EXPECT_FALSE(failed.GetFieldValue(0, text));
    EXPECT_EQ(failed.GetRecordCount(), 0);

    CADORecordset empty;
    // A query that finds nothing still opens and knows its columns, which tells it apart from the
    // failed one above.
    ASSERT_TRUE(empty.Open(QStringLiteral("select t_key from t_transfer where t_key < 0")));
    EXPECT_EQ(empty.GetRecordCount(), 0);
    EXPECT_EQ(empty.GetFieldCount(), 1);
}

TEST_F(BookTest, BoundValuesCarryOutsideTextAndTypes)
{
    // Pasted into a statement, this text would end its literal at the quote and go on as SQL.
    // Bound, it has to come back character for character, with t_memo still there.
    const QString hostile = QStringLiteral("it's'); drop table t_memo; --");
    // The values take the forms that literals get: a QDate becomes midnight of that day, 0.1 + 0.2
    // is stored as 0.3, and an empty QVariant is null and reads as nothing.
    ASSERT_TRUE(g_db.Execute(QStringLiteral("insert into t_transfer (t_date, t_memo, t_money, t_card, t_low) values (?, ?, ?, ?, ?)"),
                             {QDate(2026, 1, 31), hostile, 0.1 + 0.2, true, QVariant()}));
    ASSERT_TRUE(g_db.Execute(QStringLiteral("insert into t_transfer (t_date, t_memo, t_card) values (?, ?, ?)"),
                             {QDateTime(QDate(2026, 2, 1), QTime(9, 30)), QStringLiteral("b"), false}));
    EXPECT_EQ(Value("select t_date, t_memo, t_money, t_card, t_low from t_transfer order by t_key"),
              QStringLiteral("2026-01-31 00:00:00|") + hostile + QStringLiteral("|0.3|T|\n2026-02-01 09:30:00|b||F|"));
    // A bound true is stored as the literal true is.
    EXPECT_EQ(Value("select count(*) from t_transfer where t_card=true"), QStringLiteral("1"));

    QStringList row;
    // The bound day compares equal to the stored midnight, so "<=" includes the day itself.
    ASSERT_TRUE(SelectRow(QStringLiteral("select t_memo, t_key from t_transfer where t_memo=? and t_date<=?"), {hostile, QDate(2026, 1, 31)}, row, 2));
    EXPECT_EQ(row, QStringList({hostile, QStringLiteral("1")}));
    QString key;
    ASSERT_TRUE(SelectValue(QStringLiteral("select t_key from t_transfer where t_memo like ?"), {QStringLiteral("b%")}, key));
    EXPECT_EQ(key, QStringLiteral("2"));
    EXPECT_TRUE(ExecuteSQL(QStringLiteral("update t_transfer set t_memo=? where t_key=?"), {QStringLiteral("c"), 2}));
    EXPECT_EQ(Value("select t_memo from t_transfer where t_key=2"), QStringLiteral("c"));

    // The number of values must match the placeholders.
    EXPECT_FALSE(ExecuteSQL(QStringLiteral("update t_transfer set t_memo=? where t_key=?"), {QStringLiteral("x")}));
    EXPECT_FALSE(ExecuteSQL(QStringLiteral("update t_transfer set t_memo='x'"), {QStringLiteral("x")}));
    EXPECT_EQ(Value("select count(*) from t_transfer where t_memo='x'"), QStringLiteral("0"));
}

// A guard opens a unit of work and undoes it when it goes out of scope without a Commit. Inside
// another guard it covers its own statements only, and what it commits still depends on the outer
// one.
TEST_F(BookTest, GuardsNestAndRollBackUnlessCommitted)
{
    {
        CTransactionGuard outer;
        ASSERT_TRUE(outer.IsActive());
        ASSERT_TRUE(Exec("insert into t_memo (title) values ('A')"));
        {
            CTransactionGuard inner;
            ASSERT_TRUE(inner.IsActive());
            ASSERT_TRUE(Exec("insert into t_memo (title) values ('B')"));
        } // inner not committed: B undone, A kept
        {
            // Commit hands C over to the outer unit; it becomes lasting only with the outer Commit
            // below.
            CTransactionGuard inner;
            ASSERT_TRUE(Exec("insert into t_memo (title) values ('C')"));
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_TRUE(outer.Commit());
    }
    EXPECT_EQ(Value("select title from t_memo order by pkey"), QStringLiteral("A\nC"));

    {
        // The outer unit undoes an inner one that committed.
        CTransactionGuard outer;
        ASSERT_TRUE(Exec("insert into t_memo (title) values ('D')"));
        // Declared after the outer guard in the same block, so it is destroyed first, as nested
        // units require. Its first Commit ends the unit and the second returns false. The outer
        // guard never commits, so D and E both disappear.
        CTransactionGuard inner;
        ASSERT_TRUE(Exec("insert into t_memo (title) values ('E')"));
        EXPECT_TRUE(inner.Commit());
        EXPECT_FALSE(inner.Commit());
    }
    EXPECT_EQ(Value("select title from t_memo order by pkey"), QStringLiteral("A\nC"));

    // A failure injected between two statements: the first is undone with the unit.
    g_db.SetFailureInjection([](const QString& statement) { return statement.contains(QStringLiteral("update t_account")); });
    {
        CTransactionGuard guard;
        ASSERT_TRUE(Exec("insert into t_memo (title) values ('F')"));
        EXPECT_FALSE(g_db.Execute(QStringLiteral("update t_account set a_money=a_money+1.000000 where a_key=1")));
        EXPECT_NE(g_db.GetLastErrorCode(), 0u);
    }
    EXPECT_EQ(Value("select count(*) from t_memo where title='F'"), QStringLiteral("0"));
    // An empty function switches the injection off. It belongs to the connection, not to the
    // guard, so it would otherwise go on failing matching statements.
    g_db.SetFailureInjection({});
    EXPECT_TRUE(Exec("update t_account set a_money=a_money+1.000000 where a_key=1"));

    // A connection closed under a unit ends it; the guard then does nothing.
    CTransactionGuard orphan;
    // Closing drops this uncommitted row. The guard lives on to the end of the test, past the
    // reopening, so its destructor must not touch the new connection.
    ASSERT_TRUE(Exec("insert into t_memo (title) values ('G')"));
    g_db.Close();
    EXPECT_FALSE(orphan.IsActive());
    EXPECT_FALSE(orphan.Commit());
    ASSERT_TRUE(g_db.Open());
    EXPECT_EQ(Value("select count(*) from t_memo where title='G'"), QStringLiteral("0"));
}

// Yes/no columns hold -1 for every true value however it was written, so "=true" finds them all.
// A book whose rules an earlier program made gets the current ones, and its rows their form.
TEST_F(BookTest, WriteRulesKeepBitsAtMinusOneAndAreRefreshedInOlderBooks)
{
    ASSERT_TRUE(Exec("insert into t_transfer (t_card, t_money) values (1, 1)"));
    ASSERT_TRUE(Exec("insert into t_transfer (t_card, t_money) values ('yes', 2)"));
    ASSERT_TRUE(Exec("insert into t_transfer (t_card, t_money) values (0, 3)"));
    ASSERT_TRUE(Exec("insert into t_transfer (t_money) values (4)"));
    // Any value other than zero counts as true, so 2.5 turns the stored 0 into -1. With the 1 and
    // 'yes' written above that makes three rows at -1, and the row without a value stays null.
    ASSERT_TRUE(Exec("update t_transfer set t_card = 2.5 where t_money = 3"));
    // Multiplying by 1 shows the stored number instead of T or F. Nulls sort first, hence "|1"
    // ahead of "-1|3".
    EXPECT_EQ(Value("select t_card * 1, count(*) from t_transfer group by t_card order by t_card"), QStringLiteral("|1\n-1|3"));

    // As an earlier program left it: no rules on the table, values as they were written.
    ASSERT_TRUE(Exec("drop trigger pw_rules_ins_t_transfer"));
    // Both triggers have to go: with the update trigger in place the next statement's 1 and
    // 0.123456 would be corrected at once.
    ASSERT_TRUE(Exec("drop trigger pw_rules_upd_t_transfer"));
    ASSERT_TRUE(Exec("update t_transfer set t_card = 1, t_money = 0.123456 where t_money = 1"));
    EXPECT_EQ(Value("select count(*) from t_transfer where t_card=true"), QStringLiteral("2"));

    // Does two things: it puts the missing triggers back and brings existing rows into form. The
    // stored 1 becomes -1, which raises the count from 2 to 3, and 0.123456 becomes 0.1235. The
    // row inserted afterwards with 7 shows that the new triggers work.
    ASSERT_TRUE(g_db.UpdateWriteRules());
    EXPECT_EQ(Value("select count(*) from t_transfer where t_card=true"), QStringLiteral("3"));
    EXPECT_EQ(Value("select t_money from t_transfer where t_key = 1"), QStringLiteral("0.1235"));
    ASSERT_TRUE(Exec("insert into t_transfer (t_card) values (7)"));
    EXPECT_EQ(Value("select count(*) from t_transfer where t_card=true"), QStringLiteral("4"));

    // Rules that are current are left alone: the file does not change.
    QFile file(g_db.GetFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Comparing the bytes of the file catches even a rewrite with equal content, since SQLCipher
    // encrypts each page it writes with a fresh random vector.
    const QByteArray before = file.readAll();
    ASSERT_TRUE(g_db.UpdateWriteRules());
    file.seek(0);
    EXPECT_EQ(file.readAll(), before);
}

// An earlier program wrote the same rules with their names in double quotes: they are current,
// and a login leaves such a book unwritten.
TEST_F(BookTest, RulesWithNamesQuotedTheEarlierWayAreCurrent)
{
    const QString path = g_db.GetFilePath();
    // The layer keeps other connections out while the book is open, so the raw connection below
    // needs it closed.
    g_db.Close();
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        // The key is the password in code page 949 bytes, not UTF-8; other bytes would make a
        // different key.
        const QByteArray key = ToCp949(kPassword);
        ASSERT_EQ(sqlite3_key(raw, key.constData(), static_cast<int>(key.size())), SQLITE_OK);
        // Selects the SQLCipher 3 file format. It has to come after the key and before the first
        // read, because the format decides how the pages are decrypted. sqlite3_key does not check
        // the password, so a wrong key or format would first show at the prepare below.
        sqlite3_exec(raw, "PRAGMA cipher_compatibility = 3", nullptr, nullptr, nullptr);
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT name, sql FROM sqlite_master WHERE type = 'trigger'", -1, &stmt, nullptr), SQLITE_OK);
        // The statements are collected first and run after the query is finalized, so the schema
        // does not change while it is being read. The QByteArray copies are needed because
        // SQLite's column text is valid only until the next step.
        QList<QByteArray> rewrite;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const QByteArray name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            const QByteArray sql = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            // Two entries for each trigger, the drop ahead of the create, since the name must be
            // free before it is used again.
            rewrite << "DROP TRIGGER " + name << QByteArray(sql).replace('`', '"');
        }
        sqlite3_finalize(stmt);
        // Without this check a query that found no triggers would leave nothing to rewrite, and
        // the rest would prove nothing.
        ASSERT_GT(rewrite.size(), 10);
        for (const QByteArray& sql : rewrite)
            ASSERT_EQ(sqlite3_exec(raw, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        sqlite3_close(raw);
    }
    ASSERT_TRUE(g_db.Open());
    // No backquote is left in the triggers, so the rewriting took effect and opening the book did
    // not undo it.
    EXPECT_EQ(Value("select count(*) from sqlite_master where type = 'trigger' and sql like '%`%'"), QStringLiteral("0"));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    ASSERT_TRUE(g_db.UpdateWriteRules());
    file.seek(0);
    EXPECT_EQ(file.readAll(), before);
    // And they still keep yes/no values at -1.
    ASSERT_TRUE(Exec("insert into t_transfer (t_card, t_money) values (1, 1)"));
    EXPECT_EQ(Value("select t_card * 1 from t_transfer"), QStringLiteral("-1"));
}

TEST_F(BookTest, AlterColumnWidensAndKeepsRowsKeysAndRules)
{
    ASSERT_TRUE(Exec("create table t_transfer2 ( t_key  integer identity primary key, t_date  date,  t_low integer, t_memo    varchar(50), t_from\tinteger, t_to\t\tinteger, t_money\tcurrency, t_type\tinteger, t_ttype\tinteger,t_halbu   integer, t_halburate varchar(10), t_fee currency, t_card bit)"));
    ASSERT_TRUE(Exec("insert into t_transfer2 (t_date, t_memo, t_money, t_card) values (#3/5/2008#, 'a', 1.5, true)"));
    ASSERT_TRUE(Exec("insert into t_transfer2 (t_date, t_memo, t_money) values (#3/6/2008#, 'b', 2)"));
    // Frees key 2. If altering the column rebuilt the table without its key sequence, the next row
    // would get 2 again; the test expects 3.
    ASSERT_TRUE(Exec("delete from t_transfer2 where t_key=2"));
    const QString sixty(60, QLatin1Char('m'));
    const QString insert = QStringLiteral("insert into t_transfer2 (t_memo, t_money) values ('%1', 0.123456)");
    // Sixty characters do not fit varchar(50). The layer enforces the declared length, which
    // SQLite by itself ignores.
    EXPECT_FALSE(g_db.Execute(insert.arg(sixty)));

    EXPECT_TRUE(Exec("ALTER TABLE t_transfer2 ALTER COLUMN t_memo VARCHAR(255) NULL"));
    EXPECT_TRUE(g_db.Execute(insert.arg(sixty)));
    EXPECT_EQ(Value("select @@identity"), QStringLiteral("3"));
    // The new limit is enforced as well: 256 characters are one too many for varchar(255).
    EXPECT_FALSE(g_db.Execute(insert.arg(QString(256, QLatin1Char('m')))));
    // The old row keeps its key, date, amount and yes/no value. In the new row 0.123456 was
    // rounded to 0.1235, so the amount rule is still in force after the change.
    EXPECT_EQ(Value("select t_key, t_date, t_memo, t_money, t_card from t_transfer2 order by t_key"),
              QStringLiteral("1|2008-03-05 00:00:00|a|1.5|T\n3||") + sixty + QStringLiteral("|0.1235|"));

    // A column added later follows the same rules.
    EXPECT_TRUE(Exec("ALTER TABLE t_transfer2 ADD COLUMN t_extra currency"));
    // The word COLUMN may be left out here.
    EXPECT_TRUE(Exec("ALTER TABLE t_transfer2 ADD t_code varchar(3)"));
    EXPECT_TRUE(Exec("update t_transfer2 set t_extra = 0.1 + 0.2, t_code = 'abc' where t_key=1"));
    EXPECT_FALSE(g_db.Execute(QStringLiteral("update t_transfer2 set t_code = 'abcd' where t_key=1")));
    // The rules cover the added columns: 0.1 + 0.2 is stored as 0.3 and compares equal to it. The
    // comparison is an expression, not a yes/no column, so it reads as 1 and not as T.
    EXPECT_EQ(Value("select t_extra, t_code, t_extra = 0.3 from t_transfer2 where t_key=1"), QStringLiteral("0.3|abc|1"));

    // An unknown table and an unknown column are both refused, and the table still has its two
    // rows afterwards.
    EXPECT_FALSE(g_db.Execute(QStringLiteral("ALTER TABLE t_nowhere ALTER COLUMN t_memo VARCHAR(255) NULL")));
    EXPECT_FALSE(g_db.Execute(QStringLiteral("ALTER TABLE t_transfer2 ALTER COLUMN t_nothing VARCHAR(255) NULL")));
    EXPECT_EQ(Value("select count(*) from t_transfer2"), QStringLiteral("2"));
}

TEST_F(BookTest, UpgradeStatementsCopyByNameAndRenameTables)
{
    // A first-version transaction table: the date in three columns, the memo as t_name.
    ASSERT_TRUE(Exec("create table t_old (t_key integer identity primary key, t_yyyy integer, t_mm integer, t_dd integer, t_low integer, t_name varchar(50), t_from integer, t_to integer, t_money currency, t_type integer, t_ttype integer, t_halbu integer, t_halburate varchar(10), t_fee currency, t_card bit)"));
    ASSERT_TRUE(Exec("insert into t_old (t_yyyy, t_mm, t_dd, t_name, t_money, t_card) values (2008, 3, 5, '옛 메모', 1000, true)"));
    // Frees the name for the rename further down, which refuses a target that exists.
    ASSERT_TRUE(Exec("drop table t_transfer"));
    ASSERT_TRUE(Exec("create table t_transfer2 ( t_key  integer identity primary key, t_date  date,  t_low integer, t_memo    varchar(50), t_from\tinteger, t_to\t\tinteger, t_money\tcurrency, t_type\tinteger, t_ttype\tinteger,t_halbu   integer, t_halburate varchar(10), t_fee currency, t_card bit)"));
    // The joined parts give "2008-3-5" without leading zeros. The date column turns that into
    // 2008-03-05 00:00:00; kept as typed, it would not compare correctly with date literals.
    ASSERT_TRUE(Exec("insert into t_transfer2 select t_key, Cstr(t_yyyy) +'-'+Cstr(t_mm) +'-'+Cstr(t_dd) as t_date,  t_low, t_name as t_memo, t_from, t_to, t_money, t_type, t_ttype, t_halbu, t_halburate, t_fee, t_card from t_old"));
    ASSERT_TRUE(RenameTable(QStringLiteral("t_transfer2"), QStringLiteral("t_transfer"), &g_db));
    EXPECT_EQ(Value("select t_key, t_date, t_memo, t_money, t_card from t_transfer"), QStringLiteral("1|2008-03-05 00:00:00|옛 메모|1000|T"));
    // Both bounds are the same day, so the row is found only if the stored value equals the
    // literal exactly.
    EXPECT_EQ(Value("select count(*) from t_transfer where t_date >= #3/5/2008# and t_date <= #3/5/2008#"), QStringLiteral("1"));
    // The renamed table keeps its key sequence and its write rules.
    ASSERT_TRUE(Exec("insert into t_transfer (t_date, t_money) values ('2008-3-6', 0.30000000000000004)"));
    EXPECT_EQ(Value("select t_key, t_date, t_money from t_transfer where t_key > 1"), QStringLiteral("2|2008-03-06 00:00:00|0.3"));

    // An older account table without the newer columns: those take their declared defaults.
    ASSERT_TRUE(Exec("drop table t_account"));
    ASSERT_TRUE(Exec("create table t_account (a_key integer identity primary key, a_kind integer, a_name varchar(50), a_money currency)"));
    ASSERT_TRUE(Exec("insert into t_account (a_kind, a_name, a_money) values (1, '통장', 10.5)"));
    ASSERT_TRUE(RenameTable(QStringLiteral("t_account"), QStringLiteral("t_account_2"), &g_db));
    ASSERT_TRUE(Exec("create table t_account (a_key integer identity primary key, a_kind integer, a_name varchar(50), a_number varchar(50), a_money currency, a_valuemoney currency, a_rate varchar(10), a_month varchar(10), a_outday varchar(15), a_money_month currency, a_money_plus currency, a_transday integer, a_memo varchar(255), a_check integer default -1)"));
    // Five values go into a table of fourteen columns, so they have to be matched by name. By
    // position the balance 10.5, fourth in the old table, would land in a_number. Columns the
    // select does not name take their default, as a_check gets -1.
    ASSERT_TRUE(Exec("insert into t_account select t_account_2.*, 0 as a_valuemoney from t_account_2"));
    ASSERT_TRUE(Exec("Drop table t_account_2"));
    EXPECT_EQ(Value("select a_key, a_name, a_money, a_valuemoney, a_check from t_account"), QStringLiteral("1|통장|10.5|0|-1"));

    // Rows whose key is not null are all copied.
    ASSERT_TRUE(Exec("insert into t_item (it_highkey, it_name) values (-1, 'x')"));
    ASSERT_TRUE(Exec("insert into t_item (it_highkey, it_name) values (1, 'y')"));
    // The name is given in capitals although the table is t_item: table names are found regardless
    // of case.
    ASSERT_TRUE(RenameTable(QStringLiteral("T_ITEM"), QStringLiteral("t_item_2"), &g_db));
    ASSERT_TRUE(Exec("create table t_item (it_key integer identity primary key, it_highkey integer, it_isincome integer, it_order integer, it_flag integer, it_name varchar(100), it_use integer, it_prop integer default -1, it_memo varchar(250))"));
    // In standard SQL a comparison with null is never true and this would copy no rows. The
    // dialect reads "<> null" as "is not null", and upgrades depend on that to keep their rows.
    ASSERT_TRUE(Exec("insert into t_item select t_item_2.* from t_item_2 where it_key <> null"));
    EXPECT_EQ(Value("select count(*) from t_item"), QStringLiteral("2"));
    // The view still works after its table was renamed and created anew: y names key 1, which is
    // x, as its higher item.
    EXPECT_EQ(Value("select lowname, highname from itemview"), QStringLiteral("y|x"));

    // A missing source, a target that exists and a closed database all make the rename return
    // false; the count shows that the refused one left t_item_2 as it was.
    EXPECT_FALSE(RenameTable(QStringLiteral("t_nowhere"), QStringLiteral("t_x"), &g_db));
    EXPECT_FALSE(RenameTable(QStringLiteral("t_item_2"), QStringLiteral("t_item"), &g_db));
    EXPECT_EQ(Value("select count(*) from t_item_2"), QStringLiteral("2"));
    CADODatabase closed;
    EXPECT_FALSE(RenameTable(QStringLiteral("t_item_2"), QStringLiteral("t_x"), &closed));
}

TEST_F(BookTest, RunnersReportAsTheirCallersExpect)
{
    ASSERT_TRUE(Exec("insert into t_version values(1,'11')"));
    MessageBoxRecorder boxes;

    QStringList row = {QStringLiteral("keep0"), QStringLiteral("keep1"), QStringLiteral("keep2")};
    // Five fields are asked for but the query has two, so the first two entries are replaced and
    // "keep2" stays.
    EXPECT_TRUE(SelectRow(QStringLiteral("select name, pkey from t_version"), row, 5));
    EXPECT_EQ(row, QStringList({QStringLiteral("11"), QStringLiteral("1"), QStringLiteral("keep2")}));
    QString value = QStringLiteral("keep");
    // Finding no record is not an error: the call returns false, shows no message and leaves the
    // value alone, so callers can set a default beforehand.
    EXPECT_FALSE(SelectValue(QStringLiteral("select name from t_version where pkey=2"), value));
    EXPECT_EQ(value, QStringLiteral("keep"));
    EXPECT_TRUE(boxes.Texts().isEmpty());

    const QString bad = QStringLiteral("select name from t_versions");
    EXPECT_FALSE(SelectValue(bad, value));
    EXPECT_FALSE(SelectRow(bad, row, 1));
    // A query that fails shows one message box for each call, with the statement in it.
    EXPECT_EQ(boxes.Texts(), QStringList({QStringLiteral("Select Error :") + bad, QStringLiteral("Select Error :") + bad}));
    EXPECT_FALSE(g_db.GetLastErrorText().contains(kPassword));

    // The query console's list: the field names as columns, then the records.
    MemoryList list;
    EXPECT_TRUE(QueryToList(QStringLiteral("select pkey, name from t_version"), &list, 415));
    ASSERT_EQ(list.GetColumnCount(), 2);
    EXPECT_EQ(list.columns[0].heading, QStringLiteral("pkey"));
    EXPECT_EQ(list.columns[1].width, 200);
    EXPECT_EQ(list.RowText(0), QStringLiteral("1 | 11"));
    MemoryList empty;
    // False also means that no record was found; the columns are made all the same. A caller that
    // must tell this from a failed query can look at the column count, which is 0 after a failure.
    EXPECT_FALSE(QueryToList(QStringLiteral("select tdate, title from t_memo"), &empty));
    EXPECT_EQ(empty.GetColumnCount(), 2);
    EXPECT_EQ(empty.GetItemCount(), 0);
    MemoryList failed;
    EXPECT_FALSE(QueryToList(bad, &failed));
    EXPECT_EQ(failed.GetColumnCount(), 0);

    EXPECT_TRUE(ExecuteSQL(QStringLiteral("update t_version set name='12' where pkey=1")));
    EXPECT_FALSE(ExecuteSQL(QStringLiteral("update t_versions set name='12'")));
    // Still the two boxes from the select runners: a failing ExecuteSQL or QueryToList returns
    // false silently, and telling the user is left to the caller.
    EXPECT_EQ(boxes.Texts().size(), 2);
    g_db.Close();
    EXPECT_FALSE(ExecuteSQL(QStringLiteral("update t_version set name='13'")));
}

TEST(BookFile, KeyLockAndPassword)
{
    const QString path = book_fixture::BookPath();
    // CreateBook leaves the new book open in g_db, which the following lines rely on.
    ASSERT_TRUE(book_fixture::CreateBook(path));
    ASSERT_TRUE(g_db.Execute(QStringLiteral("insert into t_memo (title) values ('secret words')")));
    EXPECT_EQ(g_db.GetFilePath(), path);
    EXPECT_FALSE(g_db.GetConnectionString().contains(kPassword));

    // Another connection cannot open the book while it is open, even with the right key.
    CADODatabase second;
    EXPECT_FALSE(second.Open(ConnectionText(path), QString(), kPassword));
    g_db.Close();

    // On disk: no plain header, no plain text.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    // An unencrypted SQLite file begins with exactly these characters.
    EXPECT_FALSE(bytes.startsWith("SQLite format 3"));
    EXPECT_FALSE(bytes.contains("secret words"));

    // A wrong key or no key fails the open; the error never holds the password.
    EXPECT_FALSE(second.Open(ConnectionText(path), QString(), QStringLiteral("wrong")));
    EXPECT_FALSE(second.IsOpen());
    EXPECT_FALSE(second.Open(ConnectionText(path)));
    EXPECT_TRUE(second.Open(ConnectionText(path), QString(), kPassword));
    EXPECT_EQ(Rows(QStringLiteral("select title from t_memo"), &second), QStringLiteral("secret words"));
    // The lock works in both directions: while the second connection holds the book, g_db cannot
    // open it either.
    EXPECT_FALSE(g_db.Open());
    EXPECT_FALSE(g_db.GetLastErrorText().contains(kPassword));
    second.Close();

    // The password change checks the current password; the book reopens with the kept one.
    ASSERT_TRUE(g_db.Open());
    MessageBoxRecorder boxes;
    // The new password comes first and the current one second, each between backquotes. A wrong
    // current password changes nothing.
    EXPECT_FALSE(g_db.Execute(QStringLiteral("ALTER Database Password `new` `not-current`")));
    QString current = kPassword;
    // A backquote inside a password is written twice in the statement, or it would end the quoted
    // text early.
    current.replace(QLatin1Char('`'), QStringLiteral("``"));
    // Refused although the current password is right: the emoji has no code page 949 form, so no
    // key can be made from it.
    EXPECT_FALSE(g_db.Execute(QStringLiteral("ALTER Database Password `새😀` `%1`").arg(current)));
    EXPECT_TRUE(g_db.Execute(QStringLiteral("ALTER Database Password `새``암호` `%1`").arg(current)));
    EXPECT_TRUE(g_db.IsPassword(QStringLiteral("새`암호")));
    g_db.Close();
    // Open without arguments uses the connection text and password kept in g_db. It succeeds only
    // because the password change replaced the kept one too.
    ASSERT_TRUE(g_db.Open());
    EXPECT_EQ(Rows(QStringLiteral("select title from t_memo")), QStringLiteral("secret words"));
    g_db.Close();
    EXPECT_FALSE(second.Open(ConnectionText(path), QString(), kPassword));
    EXPECT_TRUE(second.Open(ConnectionText(path), QString(), QStringLiteral("새`암호")));
    second.Close();
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST(BookFile, CreationAndConnectionText)
{
    MessageBoxRecorder boxes;
    const QString path = book_fixture::BookPath();
    // A password outside code page 949 can neither create nor open a book.
    ASSERT_TRUE(CreateDatabaseFile(path));
    // A newly created file opens without a password; it gets one from the statements below.
    ASSERT_TRUE(g_db.Open(ConnectionText(path)));
    EXPECT_FALSE(g_db.Execute(QStringLiteral("ALTER Database Password `pass😀` ``")));
    EXPECT_TRUE(g_db.Execute(QStringLiteral("ALTER Database Password `pass` ``")));
    EXPECT_TRUE(g_db.Execute(QStringLiteral("create table t (a integer)")));
    g_db.Close();
    // The open fails outright; a conversion that dropped the emoji would have left "pass", which
    // is the right password.
    EXPECT_FALSE(g_db.Open(ConnectionText(path), QString(), QStringLiteral("pass😀")));

    // An existing file is never overwritten.
    EXPECT_FALSE(CreateDatabaseFile(path));
    // The refusal is shown in one box that names the file, and the open below proves that the book
    // kept its content and password.
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Last().contains(path));
    EXPECT_TRUE(g_db.Open(ConnectionText(path), QString(), QStringLiteral("pass")));

    // A password in the connection text is kept apart from it; a new text forgets it.
    const QString withPassword = QStringLiteral("Provider=x;Data Source=\"%1\";Jet OLEDB:Database Password='pa''ss;';Mode=Share Deny Read|Share Deny Write").arg(path);
    // In the quoted value a doubled quote stands for one quote, and a semicolon does not end it.
    // 'pa''ss;' is therefore the password pa'ss; and Mode is the next entry.
    g_db.SetConnectionString(withPassword);
    // Not "pa" alone: the temporary folder's random name may hold those two letters.
    EXPECT_FALSE(g_db.GetConnectionString().contains(QStringLiteral("Password")));
    EXPECT_FALSE(g_db.GetConnectionString().contains(QStringLiteral("pa''ss")));
    EXPECT_TRUE(g_db.IsPassword(QStringLiteral("pa'ss;")));
    g_db.SetConnectionString(ConnectionText(path));
    EXPECT_TRUE(g_db.IsPassword(QString()));

    // Opening while open closes first; a new text replaces the stored one.
    const QString other = book_fixture::BookPath(QStringLiteral("other.mdb"));
    // Creating the other book moves g_db over to it, although the first one was open until now.
    ASSERT_TRUE(book_fixture::CreateBook(other, QStringLiteral("other")));
    EXPECT_EQ(g_db.GetFilePath(), other);
    EXPECT_TRUE(g_db.Open());
    EXPECT_TRUE(g_db.Open(ConnectionText(path), QString(), QStringLiteral("pass")));
    EXPECT_EQ(g_db.GetFilePath(), path);
    // Table t exists only in the first book, so the insert proves which file is really open.
    EXPECT_TRUE(g_db.Execute(QStringLiteral("insert into t values (1)")));
    EXPECT_FALSE(g_db.Open(ConnectionText(book_fixture::BookPath(QStringLiteral("missing.mdb")))));
    // The open book is closed before the new one is tried, so a failed open leaves no connection,
    // not the previous one.
    EXPECT_FALSE(g_db.IsOpen());
    EXPECT_EQ(boxes.Texts().size(), 1);
}
