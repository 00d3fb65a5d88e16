/*
 * Runs Jet-style SQL text through the global database g_db and compares what comes back with fixed
 * expectations. Scripts of Steps go through RunScript, which uses Execute for changes and Rows for
 * queries; Rows joins fields with '|' and records with line feeds. The steps of a script share one
 * book, so later ones depend on the rows and keys left by earlier ones. ListQuery composes the
 * nested joins of the transaction lists for a test of their own. The other tests cover quoted
 * texts, NUL characters and quoted names, where a misread statement could change more rows than it
 * names.
 */
#include "store/CADORecordset.h"
#include "store/DataHelpers.h"
#include "tests/store/BookFixture.h"

using book_fixture::Rows;

namespace {
// 'x' runs and succeeds, '!' is refused, 'q' is a query with the records it must give.
struct Step {
    char kind;
    const char* statement;
    // Read for queries only; 'x' and '!' steps leave it empty. A null field comes out as nothing
    // between the bars, a bit as T or F, and a failed query as the text ERROR.
    const char* expected;
};

// Checks with EXPECT, so a failed step does not stop the script. Later steps count on the rows of
// earlier ones, so one failure can bring others with it: look at the first one reported.
void RunScript(const Step* steps, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const Step& s = steps[i];
        const QString statement = QString::fromUtf8(s.statement);
        SCOPED_TRACE(s.statement);
        switch (s.kind) {
        case 'x':
            EXPECT_TRUE(g_db.Execute(statement)) << g_db.GetLastErrorDescription().toStdString();
            break;
        case '!':
            EXPECT_FALSE(g_db.Execute(statement));
            break;
        default:
            EXPECT_EQ(Rows(statement).toStdString(), s.expected);
            break;
        }
    }
}

// The list query of the transaction lists, with its placeholders filled.
QString ListQuery(const QString& start, const QString& end, const QString& option, const QString& highKey)
{
    // The innermost query picks the transactions, the next level adds the category names, the next
    // the name of account t_from and the outermost that of t_to. The left outer joins keep a
    // transaction whose keys find nothing and leave its names null. A record has fifteen fields:
    // the ten of t_transfer from t_type to t_to, then highname, lowname, highkey, fromname and
    // toname.
    QString sql = QStringLiteral(
        "select t3.* , a_name as toname from (select t2.* , a_name as fromname  from ( select t1.*, highname, lowname, highkey "
        "from  ( select t_type, t_low, t_money, t_ttype, t_memo, t_key, t_card, t_date , t_from, t_to from t_transfer where "
        "t_date >=#START# and t_date<=#END# #OPTION# ) as t1 left outer join itemview on t1.t_low = itemview.lowkey ) t2 left "
        "outer join t_account on t2.t_from = t_account.a_key #HIGHKEY#) as t3 left outer join t_account on t3.t_to = "
        "t_account.a_key  order by t_date, t_key");
    // The '#' marks belong to the placeholders and vanish with them, so start and end must be
    // complete date literals in themselves.
    sql.replace(QStringLiteral("#START#"), start).replace(QStringLiteral("#END#"), end);
    // The option lands behind an existing where and has to begin with "and"; highKey lands behind
    // a join and has to bring its own "where". Either may be empty. Only highKey can filter on
    // highkey, because the innermost query does not have that column.
    sql.replace(QStringLiteral("#OPTION#"), option).replace(QStringLiteral("#HIGHKEY#"), highKey);
    return sql;
}
}

// The order of the steps is part of the test: keys are handed out from 1 in the order of the
// inserts, and later statements name them as numbers. An insert added in the middle shifts the
// keys and sums expected after it.
TEST_F(BookTest, JetStatementsGiveTheirResults)
{
    // The sums follow from four transactions: expenses of 12000 on 1 January, 30000.5 on 31
    // January and 5000 on 1 February, and an income of 2500000 on 15 January. Those with t_card
    // true give 30000.5 + 5000 = 35000.5 up to March. Category 2 belongs to 1, so category 1 has
    // 12000 + 30000.5 = 42000.5 in January. For the accounts, IIf takes 700 instead of 500 where
    // a_valuemoney is positive: 1000 + 700 = 1700, the account at -200.5 being left out by the
    // where.
    const Step steps[] = {
        {'x', "insert into t_version  values(1,'11')", ""},
        {'q', "select name from t_version where pkey=1", "11"},
        // Categories, kinds, accounts: quoted numbers go into integer columns as numbers.
        {'x', "insert into t_item  (it_highkey, it_isincome, it_order, it_flag, it_name, it_prop, it_memo) values ('-1','1','0','0','식비','-1', '')", ""},
        {'q', "select @@identity", "1"},
        {'x', "insert into t_item  (it_highkey, it_isincome, it_order, it_flag, it_name, it_prop, it_memo) values ('1','1','0','0','외식','-1', '')", ""},
        {'x', "insert into t_item(it_highkey, it_isincome, it_order, it_flag, it_name, it_use) values ('-1', '0', '1', '0', '급여','0')", ""},
        {'q', "select it_key, it_prop, it_use from t_item order by it_key", "1|-1|\n2|-1|\n3|-1|0"},
        {'x', "insert into t_acctype (at_name, at_type, at_order)values ('통장','4','0')", ""},
        {'x', "insert into t_account (a_kind, a_name, a_number, a_money, a_valuemoney, a_rate, a_month, a_outday, a_money_month, a_money_plus, a_transday, a_memo )values ( 1, '월급통장', '', 1000.000000, 0.000000, '', '', '', 0.000000, 0.000000, 0, '')", ""},
        {'x', "insert into t_account (a_kind, a_name, a_number, a_money, a_valuemoney, a_rate, a_month, a_outday, a_money_month, a_money_plus, a_transday, a_memo )values ( 1, '카드', '', -200.500000, 0.000000, '', '', '', 0.000000, 0.000000, 0, '')", ""},
        {'x', "insert into t_account (a_kind, a_name, a_number, a_money, a_valuemoney, a_rate, a_month, a_outday, a_money_month, a_money_plus, a_transday, a_memo )values ( 1, '펀드', '', 500.000000, 700.000000, '', '', '', 0.000000, 0.000000, 0, '')", ""},
        {'q', "select @@identity", "3"},
        {'q', "select a_check, a_money, a_valuemoney from t_account where a_key=2", "-1|-200.5|0"},
        // Transactions with date literals, true/false and amounts as "%f" writes them.
        {'x', "insert into t_transfer (t_date,  t_low, t_memo, t_from, t_to, t_money, t_type, t_ttype, t_halbu, t_halburate, t_fee, t_card) values (#1/1/2026#,  2, '점심', 1, -1, 12000.000000, 1, 2, 0, '', 0.000000, false)", ""},
        {'x', "insert into t_transfer (t_date,  t_low, t_memo, t_from, t_to, t_money, t_type, t_ttype, t_halbu, t_halburate, t_fee, t_card) values (#1/31/2026#,  2, '저녁', 2, -1, 30000.500000, 1, 7, 0, '', 0.000000, true)", ""},
        {'x', "insert into t_transfer (t_date,  t_low, t_memo, t_from, t_to, t_money, t_type, t_ttype, t_halbu, t_halburate, t_fee, t_card) values (#2/1/2026#,  -1, '', 1, -1, 5000.000000, 1, 2, 0, '', 0.000000, true)", ""},
        {'x', "insert into t_transfer (t_date,  t_low, t_memo, t_from, t_to, t_money, t_type, t_ttype, t_halbu, t_halburate, t_fee, t_card) values (#1/15/2026#,  -1, '월급', -1, 1, 2500000.000000, 0, 1, 0, '', 0.000000, false)", ""},
        {'q', "select @@identity", "4"},
        // An inclusive period keeps its last day and stops there.
        {'q', "select t_key, t_date from t_transfer where t_date >= #1/1/2026# and t_date <= #1/31/2026# order by t_date, t_key",
         "1|2026-01-01 00:00:00\n4|2026-01-15 00:00:00\n2|2026-01-31 00:00:00"},
        {'q', "select count(*) from t_transfer where t_card=true", "2"},
        {'q', "select count(*) from t_transfer where t_card = false", "2"},
        {'q', "select t_card, t_memo from t_transfer where t_key=2", "T|저녁"},
        {'q', "select sum(t_money) from t_transfer where  t_date >=#1/1/2026# and t_date <#2/1/2026# and t_type=1 and t_card = true", "30000.5"},
        {'q', "select sum(t_money) from t_transfer where t_type=1 and t_card=true and t_date>=#1/1/2026# and t_date<#3/1/2026#", "35000.5"},
        {'q', "select  t_ttype, sum(t_money) from t_transfer where  t_date >=#1/1/2026# and t_date <#2/1/2026# group by t_ttype",
         "1|2500000\n2|12000\n7|30000.5"},
        {'q', "select Day(t_date), t_type, sum(t_money) from t_transfer  where  t_date >=#1/1/2026# and t_date <#2/1/2026#  group by Day(t_date), t_type",
         "1|1|12000\n15|0|2500000\n31|1|30000.5"},
        {'q', "select Year(t_date), Month(t_date), Day(t_date) from t_transfer where t_key=3", "2026|2|1"},
        {'q', "select sum(t_money) from t_transfer where t_date>#12/31/2030#", ""},
        // Views, joins and outer joins over subqueries.
        {'q', "select lowkey, highname, lowname from itemview", "2|식비|외식"},
        {'q', "select t_type, highname, lowname, t_money, t_ttype, t_memo, t_key, t_card from \tt_transfer left outer join (select low_t.it_key as lowkey, high_t.it_name as highname, low_t.it_name as lowname from t_item as high_t, t_item as low_t where low_t.it_key<>-1 and low_t.it_highkey=high_t.it_key) as items on t_transfer.t_low = items.lowkey where t_date=#1/31/2026#",
         "1|식비|외식|30000.5|7|저녁|2|T"},
        {'q', "select  t_account.a_key, t_account.a_name, t_account.a_money, t_acctype.at_name, t_acctype.at_type from t_account left outer join t_acctype on t_account.a_kind = t_acctype.at_key where t_acctype.at_type is null or t_acctype.at_type <> 0 order by t_acctype.at_order, t_account.a_key",
         "1|월급통장|1000|통장|4\n2|카드|-200.5|통장|4\n3|펀드|500|통장|4"},
        {'q', "select it_key, t_item.it_name, mymoney from (select sum(t_money) as mymoney , highkey from t_transfer , itemview where t_date>=#1/1/2026# and t_date<=#1/31/2026# and t_low = lowkey and t_type=1 group by highkey) as mygroup, t_item where mygroup.highkey = t_item.it_key order by t_item.it_order ",
         "1|식비|42000.5"},
        // Account totals: IIf, sums over amounts.
        {'q', "select sum(a_money) from t_account where a_money>0", "1500"},
        {'q', "select sum(a_money) from t_account where a_money<0", "-200.5"},
        {'q', "select   sum (     IIf( a_valuemoney>0  , a_valuemoney,  a_money) ) from t_account where  a_money>0 ", "1700"},
        // Text functions, LIKE with its wildcards, '+' joining texts, Cstr.
        {'q', "select t_memo from t_transfer where len(t_memo) >0 and t_memo like '%심%'", "점심"},
        {'q', "select count(*) from t_transfer where t_memo like '_녁'", "1"},
        {'q', "select Cstr(2008) +'-'+Cstr(3) +'-'+Cstr(5), 'a' + 'b', 1 + 2, 10 mod 4", "2008-3-5|ab|3|2"},
        {'q', "select ucase('ab') & lcase('CD'), mid('abcdef', 2, 3)", "ABcd|bcd"},
        {'q', "select 5--1, 2 - -3, 8/2", "6|5|4"},
        {'q', "select [t_memo] from [t_transfer] where `t_key`=1", "점심"},
        {'q', "select \"it's\"", "it's"},
        {'q', "select it_key from t_item where it_key <> null order by it_key", "1\n2\n3"},
        {'q', "select * from t_buget_memo", ""},
        {'x', "insert into t_buget_memo values (202601, '메모')", ""},
        {'q', "select bmemo from t_buget_memo where yearmonth=202601", "메모"},
        {'x', "update t_item set it_use = it_use + 1, it_flag=3 where it_key = 3", ""},
        {'q', "select it_use, it_flag from t_item where it_key=3", "1|3"},
        // A date with a time keeps the time; midnight reads as zeros.
        {'x', "insert into t_memo (tdate, title, tmemo) values(#3/5/2008 14:07:09#, 't', 'm')", ""},
        {'x', "insert into t_memo (tdate, title, tmemo) values(#2008-03-06#, 'u', 'n')", ""},
        {'q', "select tdate from t_memo order by tdate", "2008-03-05 14:07:09\n2008-03-06 00:00:00"},
        {'q', "select pkey, title, tdate from t_memo where  tdate>=#3/5/2008# and tdate<=#3/5/2008# ", ""},
        {'q', "select title from t_memo where  tdate>=#3/5/2008# and tdate<#3/6/2008# ", "t"},
        // Keys are never handed out twice, even after the highest was deleted.
        {'x', "delete from t_transfer where t_key=4", ""},
        {'x', "insert into t_transfer (t_date, t_low, t_money, t_type, t_card) values (#1/2/2026#, -1, 1, 1, false)", ""},
        {'q', "select @@identity", "5"},
        // Texts longer than their column are refused; the limit counts characters.
        {'!', "insert into t_acctype (at_name, at_type, at_order)values ('123456789012345678901234567890123456789012345678901','1','0')", ""},
        {'x', "insert into t_acctype (at_name, at_type, at_order)values ('가나다라마바사아자차가나다라마바사아자차가나다라마바사아자차가나다라마바사아자차가나다라마바사아자차','1','0')", ""},
        // Failures: unknown names, bad syntax, bad dates, a second statement.
        {'!', "select * from nowhere", ""},
        {'!', "insert into t_memo (tdate) values (#2/30/2026#)", ""},
        {'!', "delete from t_memo; drop table t_transfer", ""},
        {'x', "delete from t_memo where pkey=1; ", ""},
        {'q', "select count(*) from t_memo", "1"},
        {'q', "select count(*) from t_transfer", "4"},
    };
    // The closing counts check the whole run. Four transactions, less one deleted and plus one
    // added, are four again, the new one with key 5 and not the freed 4. Of two memos one is
    // deleted by pkey, so the refused "delete from t_memo; drop table t_transfer" must not have
    // run even its first half, while a lone semicolon at the end is accepted.
    RunScript(steps, std::size(steps));
}

TEST_F(BookTest, TransactionListQueryKeepsNamesAndTypesThroughNestedOuterJoins)
{
    // The second transaction has -1 for t_low and t_from, and a t_to of 9 that no account has, so
    // its joins all come up empty. It is inserted later but dated earlier, so the list must show
    // key 2 before key 1.
    const Step steps[] = {
        {'x', "insert into t_item (it_highkey, it_isincome, it_order, it_flag, it_name) values (-1, 1, 0, 0, '식비')", ""},
        {'x', "insert into t_item (it_highkey, it_isincome, it_order, it_flag, it_name) values (1, 1, 0, 0, '외식')", ""},
        {'x', "insert into t_account (a_kind, a_name, a_money) values (1, '월급통장', 0)", ""},
        {'x', "insert into t_transfer (t_date, t_low, t_memo, t_from, t_to, t_money, t_type, t_ttype, t_card) values (#1/31/2026#, 2, '저녁', 1, -1, 30000.5, 1, 7, true)", ""},
        {'x', "insert into t_transfer (t_date, t_low, t_memo, t_from, t_to, t_money, t_type, t_ttype, t_card) values (#1/15/2026#, -1, 'it''s', -1, 9, 100, 0, 1, false)", ""},
    };
    RunScript(steps, std::size(steps));
    const QString start = DateToSql(2026, 1, 1);
    const QString end = DateToSql(2026, 1, 31);
    // Every listed transaction, the one without category or account with empty names.
    EXPECT_EQ(Rows(ListQuery(start, end, QString(), QString())).toStdString(),
              "0|-1|100|1|it's|2|F|2026-01-15 00:00:00|-1|9|||||\n"
              "1|2|30000.5|7|저녁|1|T|2026-01-31 00:00:00|1|-1|식비|외식|1|월급통장|");
    // highkey is null for the transaction without a category, and null = 1 is not true, so this
    // where removes it although the outer join had kept it.
    EXPECT_EQ(Rows(ListQuery(start, end, QString(), QStringLiteral("where highkey=1"))).toStdString(),
              "1|2|30000.5|7|저녁|1|T|2026-01-31 00:00:00|1|-1|식비|외식|1|월급통장|");
    // Starting at section 5 skips t_type, t_low, t_money, t_ttype and t_memo, so the text begins
    // with t_key. This relies on the filter leaving a single record.
    EXPECT_EQ(Rows(ListQuery(start, end, QStringLiteral("and t_type=1 and t_card=true"), QString())).section(QLatin1Char('|'), 5),
              QStringLiteral("1|T|2026-01-31 00:00:00|1|-1|식비|외식|1|월급통장|"));
    // The search text is escaped like any other literal: t's becomes t''s between the percent
    // signs. Only the memo it's contains it, and section 5 to 5 leaves just that record's key.
    EXPECT_EQ(Rows(ListQuery(start, end, QStringLiteral("and t_memo like '%") + EscapedQuote(QStringLiteral("t's")) + QStringLiteral("%'"),
                             QString()))
                  .section(QLatin1Char('|'), 5, 5),
              QStringLiteral("2"));
}

// The texts hold things that mean something outside quotes: date marks, true and false,
// @@identity, Cstr, comment signs, a second statement. As a literal or a bound value they must
// come back character for character.
TEST_F(BookTest, QuotedLiteralsAndNamesAreNeverRewritten)
{
    const char* const texts[] = {
        "it's #1/2/2024# true",
        "false; drop table t_memo",
        "-- not a comment */ /* nor this",
        "[t_memo] `t_key` \"quoted\" @@identity",
        "Cstr(1) + 'x' & len(y) mod 3 <> null",
        "#",
        "'",
        "한글 ' 메모 ?",
    };
    // Follows the pkey handed out by the engine, as the table starts empty and each round inserts
    // one row. The insert is an ASSERT because key would run ahead of the table if a round went on
    // without its row.
    int key = 0;
    for (const char* raw : texts) {
        const QString text = QString::fromUtf8(raw);
        SCOPED_TRACE(raw);
        // Composed with doubled quotes, as the data functions write them.
        ASSERT_TRUE(g_db.Execute(QStringLiteral("insert into t_memo (tdate, title, tmemo) values(%1, '%2', '%2')")
                                     .arg(DateToSql(2024, 1, 2), EscapedQuote(text))));
        ++key;
        EXPECT_EQ(Rows(QStringLiteral("select title, tmemo from t_memo where pkey=%1").arg(key)), text + QLatin1Char('|') + text);
        EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_memo where tmemo='%1'").arg(EscapedQuote(text))), QStringLiteral("1"));
        // Bound, as text from a user or a file goes.
        ASSERT_TRUE(g_db.Execute(QStringLiteral("update t_memo set title=? where pkey=?"), {text + QStringLiteral("!"), key}));
        // The bound text was not doubled first: a value given for ? is no part of the statement,
        // so doubled quotes would be stored as two.
        EXPECT_EQ(Rows(QStringLiteral("select title from t_memo where pkey=%1").arg(key)), text + QStringLiteral("!"));
    }
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_memo")), QString::number(key));
}

// The engine reads a statement only up to a NUL; one that goes on behind it never runs.
TEST_F(BookTest, AStatementGoingOnPastANulNeverRuns)
{
    ASSERT_TRUE(book_fixture::Run({QStringLiteral("insert into t_memo (title) values ('m1')"),
                                   QStringLiteral("insert into t_memo (title) values ('m2')")}));
    const QString nul(1, QChar(u'\0'));
    // Cut at the NUL, both statements would lose their where and hit every row instead of one; the
    // delete would empty the table.
    for (const QString& statement : {QStringLiteral("delete from t_memo") + nul + QStringLiteral(" where pkey = 1"),
                                     QStringLiteral("update t_memo set title='x'") + nul + QStringLiteral(" where pkey = 1")}) {
        EXPECT_FALSE(g_db.Execute(statement));
        EXPECT_EQ(g_db.GetLastErrorDescription(), QStringLiteral("the statement holds a NUL character"));
    }
    // Cut short, this query would answer m1 as if nothing were wrong, so it has to fail as well.
    EXPECT_EQ(Rows(QStringLiteral("select title from t_memo where pkey = 1") + nul + QStringLiteral(" or pkey = 2")),
              QStringLiteral("ERROR"));
    EXPECT_EQ(Rows(QStringLiteral("select pkey, title from t_memo order by pkey")), QStringLiteral("1|m1\n2|m2"));
}

// A bracketed or back-quoted name that names no column fails, never reads as a text; spelt right,
// also holding its own closing quote, it names its column.
TEST_F(BookTest, QuotedNamesAreOnlyEverNames)
{
    ASSERT_TRUE(book_fixture::Run({QStringLiteral("insert into t_memo (title, tmemo) values ('m1', 'a')"),
                                   QStringLiteral("insert into t_memo (title, tmemo) values ('m2', 'b')")}));
    // The name is what the error must quote: without its brackets or back-quotes, and with a
    // doubled back-quote read as one, so `pk``ee` is reported as pk`ee.
    const struct {
        const char* statement;
        const char* name;
    } misspelt[] = {
        {"delete from t_memo where [titel] <> 'm1'", "titel"},
        {"delete from t_memo where `titel` <> 'm1'", "titel"},
        {"delete from t_memo where [tmemo2] is not null", "tmemo2"},
        {"update t_memo set title = 'x' where [pkee] <> 3", "pkee"},
        {"update t_memo set title = 'x' where `pk``ee` <> 3", "pk`ee"},
        {"update t_memo set [titel] = 'x'", "titel"},
    };
    // Read as a text, 'titel' <> 'm1' would be true for each row and the delete would empty the
    // table. The second step of the script below finds both memos as they were.
    for (const auto& c : misspelt) {
        SCOPED_TRACE(c.statement);
        EXPECT_FALSE(g_db.Execute(QString::fromUtf8(c.statement)));
        EXPECT_EQ(g_db.GetLastErrorDescription(), QStringLiteral("no such column: ") + QString::fromUtf8(c.name));
    }
    // The last steps use names that hold a back-quote: it stands as it is in brackets and doubled
    // in back-quotes, so [t`q] and `t``q` are the same table. Column types work under such names
    // too: varchar(3) takes abc and refuses abcd, and the bit column takes 1, compares with true
    // and prints T.
    const Step steps[] = {
        {'q', "select [titel] from t_memo", "ERROR"},
        {'q', "select pkey, title, tmemo from t_memo order by pkey", "1|m1|a\n2|m2|b"},
        {'x', "delete from t_memo where [title] <> 'm1' and `tmemo` = 'b'", ""},
        {'q', "select [pkey], `title` from [t_memo]", "1|m1"},
        {'x', "create table [t`q] ([c`d] integer identity primary key, `e``f` varchar(3), [g`h] bit)", ""},
        {'x', "insert into `t``q` (`e``f`, [g`h]) values ('abc', 1)", ""},
        {'!', "insert into [t`q] ([e`f]) values ('abcd')", ""},
        {'q', "select [c`d], `e``f`, [g`h] from [t`q] where [g`h] = true", "1|abc|T"},
    };
    RunScript(steps, std::size(steps));
}
