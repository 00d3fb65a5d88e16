/*
 * Runs SQL statements through the console dialog and compares what it shows with what the book
 * then holds. The fixture adds one t_version row and shows the console; tests put a statement in
 * the edit with Run or Paste, which also press the button. Headings and RowTexts read the
 * console's result list, while Rows queries the tables without the console. A successful
 * executeButton statement answers "Success!!", a successful selectButton statement shows no box.
 * The recorder keeps collecting until it is cleared, so a test that compares the whole list must
 * know what ran before.
 */
#include "controls/CDbListCtrl.h"
#include "controls/CDlgTest.h"
#include "platform/AppPaths.h"
#include "store/CADORecordset.h"
#include "tests/store/BookFixture.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/gui/WidgetHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>

using book_fixture::Rows;

namespace {
class SqlConsoleTest : public BookTest
{
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        // Later tests rely on this row, pkey 1 with name 11. A failed ASSERT in SetUp keeps the
        // test body from running, so the edit pointer is not used while it is still null.
        ASSERT_TRUE(book_fixture::Run({QStringLiteral("insert into t_version values(1,'11')")}));
        console.show();
        edit = Child<QPlainTextEdit>(console, "statementEdit");
    }

    // Types the statement and presses the button.
    void Run(const QString& statement, const char* button)
    {
        // Replaces the whole content, so statements of earlier calls do not pile up. It bypasses
        // the clipboard; tests about the exact characters pasted use Paste instead.
        edit->setPlainText(statement);
        ClickButton(console, button);
    }

    // Pastes the text as a person would, from the clipboard, and presses the button.
    void Paste(const QString& text, const char* button)
    {
        QApplication::clipboard()->setText(text);
        edit->clear();
        edit->paste();
        // The edit keeps each line break, CR LF too, as one paragraph separator.
        ASSERT_EQ(edit->document()->toRawText(),
                  QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QChar::ParagraphSeparator));
        // The check above compares the raw text because toPlainText() would turn a no-break space
        // into a blank and so hide a changed character. Its ASSERT returns from this helper only:
        // on a mismatch the button is not pressed, but the calling test goes on.
        ClickButton(console, button);
    }

    // The message is the complete text of the box, headline and database reason included.
    struct Case {
        QString statement;
        const char* button;
        QString message;
    };
    // Runs each statement with its button: exactly its message is shown.
    void ExpectMessages(std::initializer_list<Case> cases)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.statement.toStdString());
            // Cleared for each case, so the comparison with a one-element list rules out a missing
            // box as well as a second one.
            boxes.Clear();
            Run(c.statement, c.button);
            EXPECT_EQ(boxes.Texts(), QStringList{c.message});
        }
    }

    QStringList Headings() const
    {
        QStringList headings;
        // The console is asked for its list on each call, so the headings come from the list it
        // shows now and not from one kept from an earlier query.
        for (int i = 0; i < console.ResultList()->GetColumnCount(); ++i)
            headings << console.ResultList()->GetColumnHeading(i);
        return headings;
    }

    QStringList RowTexts() const
    {
        const CDbListCtrl& list = *console.ResultList();
        QStringList rows;
        for (int row = 0; row < list.GetItemCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < list.GetColumnCount(); ++column)
                cells << list.GetItemText(row, column);
            // Cells are joined by '|', so a record with pkey 1 and name 11 twice reads 1|11|11.
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    // Declared before the console, so the recorder exists while the console is built and is
    // destroyed after it.
    MessageBoxRecorder boxes;
    CDlgTest console;
    QPlainTextEdit* edit = nullptr;
};
}

TEST_F(SqlConsoleTest, AStatementTypedOnThreeLinesRunsAsOne)
{
    EXPECT_EQ(console.windowTitle(), QStringLiteral("Test sql"));
    // Enter runs the statement; Ctrl+Enter starts a new line of it, inside the text a line of the text.
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("update t_version"));
    QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("set name='a"));
    QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("b' where pkey=1"));
    // Three typed lines hold two breaks, and no box has appeared: Ctrl+Enter has run nothing so
    // far.
    EXPECT_EQ(edit->toPlainText().count(QLatin1Char('\n')), 2);
    EXPECT_TRUE(boxes.Texts().isEmpty());
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Success!!")});
    // The two breaks end up differently: the one between t_version and set only parts words, while
    // the one inside the quotes is stored as a line feed.
    EXPECT_EQ(Rows(QStringLiteral("select name from t_version where pkey=1")), QStringLiteral("a\nb"));
    EXPECT_TRUE(console.isVisible());
}

TEST_F(SqlConsoleTest, EachQueryShowsOnlyItsOwnFieldsAndRecords)
{
    // The date literal puts the month first: #3/1/2024# is 1 March and shows as 2024-03-01
    // 00:00:00 below.
    ASSERT_TRUE(book_fixture::Run({QStringLiteral("insert into t_memo (tdate, title) values (#3/1/2024#, '장보기')")}));
    CDbListCtrl* first = console.ResultList();
    EXPECT_TRUE(first->HasGridLines());
    Run(QStringLiteral("select pkey, name,\nname as again from t_version"), "selectButton");
    EXPECT_EQ(Headings(), (QStringList{QStringLiteral("pkey"), QStringLiteral("name"), QStringLiteral("again")}));
    EXPECT_EQ(RowTexts(), QStringList{QStringLiteral("1|11|11")});

    // Taken before the second query, as the measure for that query's column widths.
    const int width = console.ResultList()->width();
    Run(QStringLiteral("select title, tdate from t_memo"), "selectButton");
    CDbListCtrl* second = console.ResultList();
    EXPECT_EQ(Headings(), (QStringList{QStringLiteral("title"), QStringLiteral("tdate")}));
    EXPECT_EQ(RowTexts(), QStringList{QStringLiteral("장보기|2024-03-01 00:00:00")});
    EXPECT_TRUE(second->HasGridLines());
    // The two columns share the width less 15, in whole numbers: a list 400 wide gives 385 / 2 =
    // 192 for each.
    EXPECT_EQ(second->GetColumnWidth(0), (width - 15) / 2);
    EXPECT_EQ(second->GetColumnWidth(1), (width - 15) / 2);

    // No record is no failure: the fields still head the list.
    Run(QStringLiteral("select pkey, title from t_memo where title='없음'"), "selectButton");
    EXPECT_EQ(Headings(), (QStringList{QStringLiteral("pkey"), QStringLiteral("title")}));
    EXPECT_TRUE(RowTexts().isEmpty());
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Last().toStdString();
}

TEST_F(SqlConsoleTest, AFailingStatementShowsTheDatabaseReason)
{
    Run(QStringLiteral("update t_nothing set x=1"), "executeButton");
    Run(QStringLiteral("select * from t_nothing"), "selectButton");
    // Both boxes are compared at once, in the order of the clicks. The headline differs by button,
    // the database reason after the blank line is the same.
    EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("실행하지 못했습니다.\n\nno such table: t_nothing"),
                                          QStringLiteral("조회하지 못했습니다.\n\nno such table: t_nothing")}));
    // A failed query leaves no columns, unlike a query without records, which keeps its headings.
    EXPECT_EQ(console.ResultList()->GetColumnCount(), 0);
    EXPECT_TRUE(console.isVisible());
}

TEST_F(SqlConsoleTest, StatementsReachingOutsideOrChangingTheKeyAreRefused)
{
    const QString other = GetAppPath(QStringLiteral("other.mdb"));
    const QString outside = QStringLiteral("다른 데이타베이스 파일을 붙이거나 떼어내는 문장은 실행할 수 없습니다.");
    const QString key = QStringLiteral("가계부의 비밀번호와 암호화 설정은 여기서 바꿀 수 없습니다.\n비밀번호는 '비밀번호 변경'에서 바꾸세요.");
    const QString comment = QStringLiteral("주석(-- 또는 /* */)은 사용할 수 없습니다.");
    // Both buttons refuse alike, so a statement cannot pass by being sent as a query. The quoted
    // 'ReKey_Cipher' shows that neither quotes nor mixed case hide a key setting, and the last
    // case reaches the database layer, whose own reason follows the headline.
    ExpectMessages({
        {QStringLiteral("attach database '%1' as other").arg(other), "executeButton", outside},
        {QStringLiteral("attach database '%1' as other").arg(other), "selectButton", outside},
        {QStringLiteral("pragma rekey='new'"), "executeButton", key},
        {QStringLiteral("pragma key='new'"), "selectButton", key},
        {QStringLiteral("alter database password neu alt"), "executeButton", key},
        {QStringLiteral("pragma 'ReKey_Cipher'='aes-128-cbc'"), "executeButton", key},
        {QStringLiteral("delete from t_version where pkey < 2 -- pkey"), "executeButton", comment},
        {QStringLiteral("select * from t_version /* where pkey=1 */"), "selectButton", comment},
        {QStringLiteral("update t_version set name='x';\nupdate t_version set name='y'"), "executeButton",
         QStringLiteral("실행하지 못했습니다.\n\nonly one statement may run at a time")},
    });
    // An attach that went through could leave this file behind, so its absence is checked besides
    // the message.
    EXPECT_FALSE(QFile::exists(other));

    // The book opens with its own password and holds what it held.
    g_db.Close();
    ASSERT_TRUE(g_db.Open());
    // Still 11: of the two updates joined by a semicolon not even the first has run, and neither
    // has the delete with the comment.
    EXPECT_EQ(Rows(QStringLiteral("select name from t_version")), QStringLiteral("11"));
    g_db.Close();
    // The password is handed over explicitly here, so this opening would fail if one of the
    // statements had changed it.
    ASSERT_TRUE(g_db.Open(book_fixture::ConnectionText(book_fixture::BookPath()), QString(), book_fixture::kPassword));

    // Inside a text the marks are characters, and a write still succeeds.
    boxes.Clear();
    Run(QStringLiteral("update t_version set name='1--1 /* x */' where [pkey]=1"), "executeButton");
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Success!!")});
    EXPECT_EQ(Rows(QStringLiteral("select name from t_version")), QStringLiteral("1--1 /* x */"));
}

TEST_F(SqlConsoleTest, ANulOrAMisspeltNameRunsNothing)
{
    ASSERT_TRUE(book_fixture::Run({QStringLiteral("insert into t_memo (title, tmemo) values ('m1', 'a')"),
                                   QStringLiteral("insert into t_memo (title, tmemo) values ('m2', 'b')")}));
    // Were a statement cut at the NUL, "delete from t_memo" would remain without its where clause
    // and empty the table. The character is joined on as a QString, which keeps its length and
    // does not end at a NUL.
    const QString nul(1, QChar(u'\0'));
    const QString control = QStringLiteral("탭과 줄바꿈 외의 제어 문자가 들어 있는 문장은 실행할 수 없습니다.");
    // A misspelt name has to fail as a column. Were [titel] read as the text 'titel', the
    // condition 'titel' <> 'm1' would be true for every record, and the delete would take them
    // all.
    const QString executed = QStringLiteral("실행하지 못했습니다.\n\nno such column: ");
    ExpectMessages({
        {QStringLiteral("delete from t_memo") + nul + QStringLiteral(" where pkey = 1"), "executeButton", control},
        {QStringLiteral("update t_memo set title='x'") + nul + QStringLiteral(" where pkey = 1"), "executeButton", control},
        {QStringLiteral("select title from t_memo where pkey = 1") + nul + QStringLiteral(" or 1 = 1"), "selectButton", control},
        {QStringLiteral("delete from t_memo where [titel] <> 'm1'"), "executeButton", executed + QStringLiteral("titel")},
        {QStringLiteral("delete from t_memo where `titel` <> 'm1'"), "executeButton", executed + QStringLiteral("titel")},
        {QStringLiteral("delete from t_memo where [tmemo2] is not null"), "executeButton", executed + QStringLiteral("tmemo2")},
        {QStringLiteral("update t_memo set title='x' where [pkee] <> 3"), "executeButton", executed + QStringLiteral("pkee")},
        {QStringLiteral("select [titel] from t_memo"), "selectButton", QStringLiteral("조회하지 못했습니다.\n\nno such column: titel")},
    });
    EXPECT_EQ(console.ResultList()->GetColumnCount(), 0);
    EXPECT_EQ(Rows(QStringLiteral("select pkey, title, tmemo from t_memo order by pkey")), QStringLiteral("1|m1|a\n2|m2|b"));

    // Spelt right, the console's statements run as they always did.
    boxes.Clear();
    // The tab between the conditions is one of the control characters that are allowed. Only m2
    // fits both conditions, so m1 is what the query below still finds.
    Run(QStringLiteral("delete from t_memo where [title] <> 'm1'\tand `tmemo` = 'b'"), "executeButton");
    Run(QStringLiteral("select [pkey], `title` from [t_memo]"), "selectButton");
    // One box for two statements: the delete reports success, the query answers with its list.
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Success!!")});
    EXPECT_EQ(RowTexts(), QStringList{QStringLiteral("1|m1")});
}

// What runs is what the edit holds, pasted as a person would: a no-break space stays one, and a
// statement holding an invisible character (that would name another text than it shows) is refused.
TEST_F(SqlConsoleTest, RunsExactlyTheCharactersShown)
{
    // The first two titles look the same on screen; one holds an ordinary blank, the other U+00A0.
    // The notes "plain" and "no-break" tell them apart in the results.
    ASSERT_TRUE(book_fixture::Run({QStringLiteral("insert into t_memo (title, tmemo) values ('a b', 'plain')"),
                                   QStringView(u"insert into t_memo (title, tmemo) values ('a\u00a0b', 'no-break')").toString(),
                                   QStringLiteral("insert into t_memo (title, tmemo) values ('m1', 'a')"),
                                   QStringLiteral("insert into t_memo (title, tmemo) values ('m2', 'b')")}));
    const QString control = QStringLiteral("탭과 줄바꿈 외의 제어 문자가 들어 있는 문장은 실행할 수 없습니다.");
    // The characters are written as escapes because they cannot be seen in the source. In the
    // first case the condition shows as title <> 'm1', yet with U+200B inside the text it is true
    // for m1 too, so the delete would take all four memos.
    const struct {
        const char16_t* statement;
        const char* button;
    } refused[] = {
        {u"delete from t_memo where title <> 'm\u200b1'", "executeButton"},
        {u"delete from t_memo\u200b where title = 'm1'", "executeButton"},
        // A byte order mark, as a statement copied from the start of a file brings along.
        {u"\ufeffdelete from t_memo where title = 'm1'", "executeButton"},
        {u"update t_memo set title = 'x' where title <> '\u2066m1\u2069'", "executeButton"},
        {u"select title from t_memo where title = 'm\u200b1'", "selectButton"},
        // Drawn as nothing, though no format character: a Hangul filler, the combining grapheme
        // joiner, variation selectors of both planes.
        {u"select title from t_memo where title = '메\u115f모'", "selectButton"},
        {u"delete from t_memo where title <> 'm1\u034f'", "executeButton"},
        {u"delete from t_memo where title <> 'm1\ufe0f'", "executeButton"},
        {u"update t_memo set title = 'x' where title <> 'm1\U000E0100'", "executeButton"},
    };
    for (const auto& c : refused) {
        const QString statement = QStringView(c.statement).toString();
        SCOPED_TRACE(statement.toStdString());
        boxes.Clear();
        Paste(statement, c.button);
        EXPECT_EQ(boxes.Texts(), QStringList{control});
    }
    EXPECT_EQ(console.ResultList()->GetColumnCount(), 0);
    const QString all = QStringLiteral("select title, tmemo from t_memo order by pkey");
    // All four memos are as they were inserted, the no-break space included.
    EXPECT_EQ(Rows(all), QStringView(u"a b|plain\na\u00a0b|no-break\nm1|a\nm2|b").toString());

    // The no-break space names its own memo; lines broken either way run as one line.
    boxes.Clear();
    // Of the two titles that look alike only the one with U+00A0 may go; "a b" must survive.
    Paste(QStringView(u"delete from t_memo\nwhere title = 'a\u00a0b'").toString(), "executeButton");
    Paste(QStringView(u"update t_memo set tmemo = 'c'\u2028where title = 'm2'").toString(), "executeButton");
    // The first half of the condition finds nothing any more, since that memo was just deleted.
    // The second half finds m2, whose note the update before has set to c.
    Paste(QStringView(u"select title from t_memo\u2028where title = 'a\u00a0b' or tmemo = 'c'").toString(), "selectButton");
    EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("Success!!"), QStringLiteral("Success!!")}));
    EXPECT_EQ(RowTexts(), QStringList{QStringLiteral("m2")});
    EXPECT_EQ(Rows(all), QStringLiteral("a b|plain\nm1|a\nm2|c"));
}

// A line break inside a text runs as the line feed it shows, however the statement was copied; one
// between words parts them.
TEST_F(SqlConsoleTest, ALineBreakInATextNamesTheMemoWithIt)
{
    // The first two notes differ only in the blank and the line feed, so a break wrongly turned
    // into a blank would pick "blank" instead of "broken".
    ASSERT_TRUE(book_fixture::Run({QStringLiteral("insert into t_memo (title, tmemo) values ('blank', 'x y')"),
                                   QStringLiteral("insert into t_memo (title, tmemo) values ('broken', 'x\ny')"),
                                   QStringLiteral("insert into t_memo (title, tmemo) values ('kept', 'x\nz')")}));
    // The same character plays both parts: outside the quotes U+2028 parts two words, inside them
    // it counts as a line feed and matches 'x\ny'.
    Paste(QStringView(u"select title from t_memo\u2028where tmemo = 'x\u2028y'").toString(), "selectButton");
    EXPECT_EQ(RowTexts(), QStringList{QStringLiteral("broken")});
    // As copied from a file written with CR LF line ends.
    Paste(QStringLiteral("delete from t_memo\r\nwhere tmemo = 'x\r\ny'"), "executeButton");
    // Success alone does not prove a hit, as a delete that matches nothing succeeds too. That
    // "broken" is really gone shows in the last comparison, where CR LF inside the text must have
    // matched a single line feed.
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Success!!")});
    // Two breaks in a row stay two: the note of "kept" goes from 'x\nz' to 'x\n\nz', and the empty
    // line is not dropped.
    Paste(QStringLiteral("update t_memo\nset tmemo = 'x\n\nz'\nwhere tmemo = 'x\nz'"), "executeButton");
    EXPECT_EQ(Rows(QStringLiteral("select title, tmemo from t_memo order by pkey")), QStringLiteral("blank|x y\nkept|x\n\nz"));
}
