/*
 * Checks how password-protected books are created, opened, given a new password, backed up at exit
 * and listed for selection, working on files below the application's "Data" directory. The
 * functions under test share the connection g_db, the user name g_sUser and options whose section
 * follows that user, so creating or opening another book replaces the one held before. An open
 * book is locked; other connections are therefore tried after g_db.Close(), unless the lock itself
 * is tested. Message boxes are recorded and compared word for word and in order, with the recorder
 * cleared between steps.
 */
#include "platform/AppPaths.h"
#include "platform/CIniSection.h"
#include "platform/Clock.h"
#include "platform/COption.h"
#include "platform/FileOps.h"
#include "platform/LeftoverFiles.h"
#include "store/BackupDB.h"
#include "store/BookErrors.h"
#include "store/UserDB.h"
#include "tests/store/BookFixture.h"
#include "tests/support/MemoryList.h"
#include "tests/support/MessageBoxRecorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <cerrno>
#include <climits>

using book_fixture::kPassword;
using book_fixture::Rows;

namespace {
// Shared by the tests because a wrong password and a book in use are reported with the same text;
// the comparison is exact, line breaks included.
const QString kOpenFailed = QStringLiteral("데이타베이스 초기화에 실패했습니다.\n\n다른 프로그램이 DB를 열었거나 \n비밀번호가 틀릴 수 있습니다.");
const QString kChangeFailed = QStringLiteral("현 비밀번호가 틀리거나\n\n비밀번호 변경에 실패하였습니다.");

// Queries the open book through g_db. In the expected strings columns are joined by '|' and rows
// by a line break, so a row with key 1 and name 12 reads "1|12".
QString Value(const char* statement)
{
    return Rows(QString::fromUtf8(statement));
}

// Sixteen bytes are the length of the plain SQLite file header; in an encrypted book the engine
// keeps its random salt there. A file that can't be opened gives an empty array.
QByteArray FileStart(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(16) : QByteArray();
}

// Another program opening the book: the engine's own shell with the key, in its own process.
QString OpenInOtherProcess(const QString& path, const QString& password)
{
    QProcess shell;
    shell.start(QStandardPaths::findExecutable(QStringLiteral("sqlcipher")), {path});
    // The key sits inside a single-quoted SQL literal, so each quote is doubled: it's is sent as
    // it''s and read back by the shell as it's.
    QString key = password;
    key.replace(QLatin1Char('\''), QStringLiteral("''"));
    // The key has to be set before the first statement that reads the file, or the engine can't
    // decrypt it.
    shell.write(QStringLiteral("PRAGMA key = '%1';\nselect name from t_version;\n").arg(key).toUtf8());
    // End of input is what makes the shell quit; without it the wait below would run its full ten
    // seconds.
    shell.closeWriteChannel();
    shell.waitForFinished(10000);
    // Error output is appended so that a caller can look for the lock message in the same string;
    // trimming drops the final line break, leaving a bare "12" on success.
    return QString::fromUtf8(shell.readAllStandardOutput() + shell.readAllStandardError()).trimmed();
}
}

TEST_F(UserBookTest, NewBookIsKeyedCompleteAndLoggedIn)
{
    MessageBoxRecorder boxes;
    int imports = 0;
    // The default codes go into the open new book before it is reopened.
    UserDBHooks::importDefaultCodes = [&] {
        // Counted to show that the import runs once for a new book and not again when creation is
        // refused further down.
        ++imports;
        EXPECT_TRUE(g_db.Execute(QStringLiteral("insert into t_acctype (at_name, at_type, at_order) values ('통장', 4, 0)")));
    };
    ASSERT_TRUE(CreateUserDB(QStringLiteral("kim"), kPassword));
    EXPECT_EQ(imports, 1);
    EXPECT_EQ(g_sUser, QStringLiteral("kim"));
    // Options are stored per user, so their section must have switched to the new id along with
    // g_sUser.
    EXPECT_EQ(g_optCalMode.Section(), QStringLiteral("kim"));
    EXPECT_EQ(g_db.GetFilePath(), GetAppPath(QStringLiteral("Data/kim.mdb")));
    EXPECT_TRUE(boxes.Texts().isEmpty());

    // The filter skips the engine's internal tables, whose names start with "sqlite"; sorting
    // makes the list independent of creation order.
    EXPECT_EQ(Value("select name from sqlite_master where type='table' and name not like 'sqlite%' order by name"),
              QStringLiteral("t_account\nt_acctype\nt_auto\nt_buget\nt_buget_memo\nt_dayinfo\nt_inputs\nt_item\nt_memo\nt_secu\n"
                             "t_transfer\nt_version"));
    EXPECT_EQ(Value("select name from sqlite_master where type='view'"), QStringLiteral("itemview"));
    EXPECT_EQ(Value("select name from sqlite_master where type='index' and name like 'ix_%' order by name"),
              QStringLiteral("ix_memo_date\nix_transfer_date"));
    EXPECT_EQ(Value("select pkey, name from t_version"), QStringLiteral("1|12"));
    EXPECT_EQ(Value("select at_name from t_acctype"), QStringLiteral("통장"));
    // Declared defaults and the view work on the new schema.
    ASSERT_TRUE(g_db.Execute(QStringLiteral("insert into t_item (it_highkey, it_name) values (-1, '식비')")));
    // Points at key 1, the item inserted just before, so the view can pair the two: highname comes
    // from the first row, lowname and lowmemo from this one. The first row, with parent -1, yields
    // no view row of its own.
    ASSERT_TRUE(g_db.Execute(QStringLiteral("insert into t_item (it_highkey, it_name, it_memo) values (1, '외식', 'm')")));
    ASSERT_TRUE(g_db.Execute(QStringLiteral("insert into t_auto (a_mode) values (1)")));
    EXPECT_EQ(Value("select it_prop from t_item where it_key=1"), QStringLiteral("-1"));
    EXPECT_EQ(Value("select a_count, a_a1, a_a2 from t_auto"), QStringLiteral("-1|-1|-1"));
    EXPECT_EQ(Value("select highname, lowname, lowmemo from itemview"), QStringLiteral("식비|외식|m"));

    // Closed first, so that the open without a key below is refused for the missing key and not
    // for the lock g_db would still hold.
    g_db.Close();
    EXPECT_FALSE(FileStart(GetAppPath(QStringLiteral("Data/kim.mdb"))).startsWith("SQLite format 3"));
    CADODatabase withoutKey;
    EXPECT_FALSE(withoutKey.Open(book_fixture::ConnectionText(GetAppPath(QStringLiteral("Data/kim.mdb")))));

    // An existing id is refused and its book left as it was.
    const QByteArray before = FileStart(GetAppPath(QStringLiteral("Data/kim.mdb")));
    // A different password is passed on purpose. Had the file been created anew, its salt, and
    // with it the first 16 bytes compared below, would have changed.
    EXPECT_FALSE(CreateUserDB(QStringLiteral("kim"), QStringLiteral("other")));
    EXPECT_EQ(boxes.Texts(), QStringList({GetAppPath(QStringLiteral("Data/kim.mdb"))
                                          + QStringLiteral("\n\n 파일이 이미 존재합니다. \n\n다른 사용자 아이디를 입력하십시요.")}));
    EXPECT_EQ(FileStart(GetAppPath(QStringLiteral("Data/kim.mdb"))), before);
    EXPECT_EQ(imports, 1);

    // An id is a file name in "Data", never a way out of it.
    boxes.Clear();
    EXPECT_FALSE(CreateUserDB(QStringLiteral("../kim2"), kPassword));
    EXPECT_EQ(boxes.Texts(), QStringList({QStringLiteral("MDB파일 생성에 실패하였습니다.")}));
    // From "Data", the id "../kim2" would lead to kim2.mdb in the directory above, so that is
    // where a stray file is looked for.
    EXPECT_FALSE(QFile::exists(GetAppPath(QStringLiteral("kim2.mdb"))));
}

// Makes creation fail at one chosen statement per case and checks that file, connection and user
// name are all left as if nothing had been tried, then that the same id can be created normally.
TEST_F(UserBookTest, FailedCreationLeavesNoFile)
{
    // The failing text is matched against the start of a statement. A null message means the
    // expected box is the general table error followed by the full statement that failed.
    struct Case {
        const char* failing;
        const char* message;
    };
    const Case cases[] = {
        {"ALTER Database Password", "비밀번호 저장에 실패하였습니다."},
        {"create table t_item ", nullptr},
        {"create table t_secu", nullptr},
        {"insert into t_version", "DB버전 저장에 실패하였습니다."},
    };
    const QString path = GetAppPath(QStringLiteral("Data/lee.mdb"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        MessageBoxRecorder boxes;
        const QString failing = QString::fromUtf8(c.failing);
        QString failedStatement;
        // Returning true makes the statement fail. The statement is kept because the expected
        // message quotes it in full, while the case holds just its beginning.
        g_db.SetFailureInjection([&](const QString& statement) {
            if (!statement.startsWith(failing))
                return false;
            failedStatement = statement;
            return true;
        });
        int imports = 0;
        UserDBHooks::importDefaultCodes = [&] { ++imports; };
        EXPECT_FALSE(CreateUserDB(QStringLiteral("lee"), kPassword));
        const QString expected = c.message ? QString::fromUtf8(c.message)
                                           : QStringLiteral("기초 테이블 생성에 실패했습니다..\n\n") + failedStatement;
        EXPECT_EQ(boxes.Texts(), QStringList({expected}));
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_FALSE(g_db.IsOpen());
        EXPECT_TRUE(g_sUser.isEmpty());
        // Default codes are imported after the tables and the version row are in place, so a
        // failure at any of these statements must leave the hook uncalled.
        EXPECT_EQ(imports, 0);

        // The id is free again.
        g_db.SetFailureInjection({});
        EXPECT_TRUE(CreateUserDB(QStringLiteral("lee"), kPassword));
        EXPECT_EQ(Value("select name from t_version"), QStringLiteral("12"));
        g_db.Close();
        ASSERT_TRUE(QFile::remove(path));
        // The retry logged lee in; without clearing the name, the next case would find it set and
        // fail its check for an empty user.
        g_sUser.clear();
    }
}

TEST_F(UserBookTest, OpeningNeedsTheRightPasswordAndHoldsTheBook)
{
    MessageBoxRecorder boxes;
    const QString quoted = QStringLiteral("it's");
    // Two books with different passwords: the memo title marks this one, so that a later read
    // proves which file was opened.
    ASSERT_TRUE(CreateUserDB(QStringLiteral("lee"), quoted));
    ASSERT_TRUE(g_db.Execute(QStringLiteral("insert into t_memo (title) values ('lee')")));
    ASSERT_TRUE(CreateUserDB(QStringLiteral("kim"), kPassword));
    EXPECT_EQ(g_sUser, QStringLiteral("kim"));

    // A missing user leaves the open book alone.
    EXPECT_FALSE(OpenUserDB(QStringLiteral("park"), kPassword));
    EXPECT_EQ(boxes.Texts(), QStringList({GetAppPath(QStringLiteral("Data/park.mdb")) + QStringLiteral("\n\n파일이 존재하지 않습니다.")}));
    EXPECT_TRUE(g_db.IsOpen());
    EXPECT_EQ(g_sUser, QStringLiteral("kim"));

    // Wrong passwords fail alike; the user stays who was logged in.
    for (const QString& wrong : {QStringLiteral("its"), QStringLiteral("it''s"), QString(), QStringLiteral("IT'S")}) {
        SCOPED_TRACE(wrong.toStdString());
        boxes.Clear();
        // Tried are the password without its quote, with the quote doubled as in SQL, empty, and
        // in capitals. The doubled form would get in if escaping were applied twice or not at all.
        // The first attempt already closes kim's book, yet the user name and option section stay
        // kim's.
        EXPECT_FALSE(OpenUserDB(QStringLiteral("lee"), wrong));
        EXPECT_EQ(boxes.Texts(), QStringList({kOpenFailed}));
        EXPECT_FALSE(g_db.IsOpen());
        EXPECT_EQ(g_sUser, QStringLiteral("kim"));
        EXPECT_EQ(g_optCalMode.Section(), QStringLiteral("kim"));
    }

    boxes.Clear();
    ASSERT_TRUE(OpenUserDB(QStringLiteral("lee"), quoted));
    EXPECT_EQ(g_sUser, QStringLiteral("lee"));
    EXPECT_EQ(g_optJango1.Section(), QStringLiteral("lee"));
    EXPECT_EQ(Value("select title from t_memo"), QStringLiteral("lee"));
    // The connection string must not carry the password in readable form.
    EXPECT_FALSE(g_db.GetConnectionString().contains(quoted));

    // While it is open no other connection gets in, in this process or another one.
    const QString path = GetAppPath(QStringLiteral("Data/lee.mdb"));
    CADODatabase second;
    // Given the right password, so the refusal comes from the lock and not from the key.
    EXPECT_FALSE(second.Open(book_fixture::ConnectionText(path), QString(), quoted));
    if (QStandardPaths::findExecutable(QStringLiteral("sqlcipher")).isEmpty())
        GTEST_SKIP() << "the engine's shell is not installed";
    EXPECT_TRUE(OpenInOtherProcess(path, quoted).contains(QStringLiteral("locked"))) << OpenInOtherProcess(path, quoted).toStdString();
    g_db.Close();
    // The same call succeeds once the book is closed, which shows that path and key were right
    // when it was refused above.
    EXPECT_EQ(OpenInOtherProcess(path, quoted), QStringLiteral("12"));
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(UserBookTest, PasswordChangeChecksTheCurrentOne)
{
    MessageBoxRecorder boxes;
    ASSERT_TRUE(CreateUserDB(QStringLiteral("kim"), kPassword));
    ASSERT_TRUE(g_db.Execute(QStringLiteral("insert into t_memo (title) values ('kept')")));

    // A wrong current password changes nothing.
    EXPECT_FALSE(ChangeDBPassword(QStringLiteral("kim"), QStringLiteral("비밀'번호"), QStringLiteral("new1")));
    EXPECT_EQ(boxes.Texts(), QStringList({kChangeFailed}));
    // Reopening tests what is really in the file: the new password must be refused and the old one
    // still accepted.
    g_db.Close();
    EXPECT_FALSE(g_db.Open(QString(), QString(), QStringLiteral("new1")));
    ASSERT_TRUE(OpenUserDB(QStringLiteral("kim"), kPassword));

    // Quotes and backquotes in both passwords.
    const QString next = QStringLiteral("n`e'w``2");
    boxes.Clear();
    EXPECT_TRUE(ChangeDBPassword(QStringLiteral("kim"), kPassword, next));
    EXPECT_TRUE(boxes.Texts().isEmpty());
    // Read without reopening: after a successful change g_db is still connected and the data is
    // intact.
    EXPECT_EQ(Value("select title from t_memo"), QStringLiteral("kept"));
    g_db.Close();
    EXPECT_FALSE(OpenUserDB(QStringLiteral("kim"), kPassword));
    EXPECT_EQ(boxes.Texts(), QStringList({kOpenFailed}));
    ASSERT_TRUE(OpenUserDB(QStringLiteral("kim"), next));
    EXPECT_EQ(Value("select title from t_memo"), QStringLiteral("kept"));
    // Puts the first password back, which the last line of this test relies on.
    EXPECT_TRUE(ChangeDBPassword(QStringLiteral("kim"), next, kPassword));

    // Only the open book of that user.
    ASSERT_TRUE(CreateUserDB(QStringLiteral("lee"), QStringLiteral("leepw")));
    boxes.Clear();
    EXPECT_FALSE(ChangeDBPassword(QStringLiteral("kim"), QStringLiteral("leepw"), QStringLiteral("new1")));
    EXPECT_FALSE(ChangeDBPassword(QStringLiteral("park"), QStringLiteral("leepw"), QStringLiteral("new1")));
    g_db.Close();
    EXPECT_FALSE(ChangeDBPassword(QStringLiteral("lee"), QStringLiteral("leepw"), QStringLiteral("new1")));
    // In call order: kim's file exists but isn't the open one, park has no file, and lee's book
    // has just been closed. A missing file is thus reported ahead of a book that isn't open.
    EXPECT_EQ(boxes.Texts(), QStringList({QStringLiteral("DB가 열려있지 않습니다."),
                                          GetAppPath(QStringLiteral("Data/park.mdb")) + QStringLiteral("\n\n이 존재하지 않습니다."),
                                          QStringLiteral("DB가 열려있지 않습니다.")}));
    EXPECT_TRUE(OpenUserDB(QStringLiteral("lee"), QStringLiteral("leepw")));
    EXPECT_TRUE(OpenUserDB(QStringLiteral("kim"), kPassword));
}

TEST_F(UserBookTest, PasswordChangeOfAnOlderBookWithALongId)
{
    // Ids from before new ones were held to 226 bytes, up to the longest stem a file name holds,
    // and the longest process id in the names of files in progress.
    LeftoverFiles::SetNamePid(4194303);
    // Runs on leaving the test, also when an ASSERT returns early, so the long process id doesn't
    // carry over into other tests.
    const auto pid = qScopeGuard([] { LeftoverFiles::SetNamePid(0); });
    MessageBoxRecorder boxes;
    const QDir data(GetAppPath(QStringLiteral("Data")));
    // Hangul syllables take 3 bytes in UTF-8: 78 of them make 234 bytes, and 83 plus "ab" make
    // 251, which with ".mdb" reaches exactly the 255 a file name may have.
    for (const QString& id : {QString(78, QChar(u'가')), QString(83, QChar(u'나')) + QStringLiteral("ab")}) {
        SCOPED_TRACE(id.toUtf8().size());
        ASSERT_TRUE(CreateUserDB(QStringLiteral("kim"), kPassword));
        ASSERT_TRUE(g_db.Execute(QStringLiteral("insert into t_memo (title) values ('kept')")));
        g_db.Close();
        // Ids this long can't be created directly, so a book made under a short id is closed and
        // renamed.
        ASSERT_TRUE(QFile::rename(UserDBPath(QStringLiteral("kim")), UserDBPath(id)));
        ASSERT_TRUE(OpenUserDB(id, kPassword));

        EXPECT_TRUE(ChangeDBPassword(id, kPassword, QStringLiteral("new-pass")));
        EXPECT_EQ(boxes.Texts(), QStringList());
        g_db.Close();
        boxes.Clear();
        EXPECT_FALSE(OpenUserDB(id, kPassword));
        ASSERT_TRUE(OpenUserDB(id, QStringLiteral("new-pass")));
        EXPECT_EQ(Value("select title from t_memo"), QStringLiteral("kept"));
        // Past 243 bytes the engine's own journal name no longer fits: a write says why it fails,
        // naming the journal.
        const QString tooLong = QStringLiteral("파일 이름이 너무 길어 이 파일을 만들 수 없습니다.\n\n");
        // The suffix adds 12 bytes: 234 + 12 = 246 fits into 255, 251 + 12 = 263 doesn't. The
        // first id therefore takes the success branch and the second the failure branch.
        const bool journalFits = (id + QStringLiteral(".mdb-journal")).toUtf8().size() <= NAME_MAX;
        EXPECT_EQ(g_db.Execute(QStringLiteral("insert into t_memo (title) values ('more')")), journalFits);
        EXPECT_EQ(BookFailureCause(g_db), journalFits ? QString() : tooLong + UserDBPath(id) + QStringLiteral("-journal"));
        // The exit backup's copy takes 13 bytes more than the id: one that does not fit names the copy.
        const QDate today = Clock::Today();
        const QString copy = GetAppPath(QStringLiteral("BackupDB/")) + id
            + QString::asprintf("_%04d%02d%02d.mdb", today.year(), today.month(), today.day());
        // Underscore, eight date digits and ".mdb" make the 13 bytes: 234 + 13 = 247 fits, 251 +
        // 13 = 264 doesn't.
        const bool copyFits = QFile::encodeName(QFileInfo(copy).fileName()).size() <= NAME_MAX;
        boxes.Clear();
        // True is expected even when the copy can't be made. The failure is told later, by
        // ReportFailedExitBackup, in a text that speaks of the previous exit.
        EXPECT_TRUE(BackupUserDB());
        EXPECT_EQ(QFile::exists(copy), copyFits);
        ReportFailedExitBackup();
        EXPECT_EQ(boxes.Texts(), copyFits ? QStringList()
                                          : QStringList{QStringLiteral("지난 종료 때 가계부를 백업하지 못했습니다.\n\n") + tooLong + copy});
        EXPECT_FALSE(g_db.IsOpen());
        // Hidden files are listed too, so a leftover of the password change or the backup would
        // show up whatever its name.
        EXPECT_EQ(data.entryList(QDir::Files | QDir::Hidden), QStringList{id + QStringLiteral(".mdb")});
        ASSERT_TRUE(QFile::remove(UserDBPath(id)));
        boxes.Clear();
    }
}

TEST_F(UserBookTest, UserComboListsBooksAndSelectsTheLastUser)
{
    // The users are given in the order the combo must show them, and selected is an index into
    // that order, or -1 for an empty combo.
    struct Case {
        const char* name;
        const char* files; // in "Data", separated by blanks
        const char* lastUser; // nullptr: no ini entry
        const char* users;
        int selected;
    };
    // The last user is matched regardless of case: "LEE" selects Lee at index 1. When the name is
    // absent from the list or the ini file, the first entry is selected. Books in subdirectories
    // don't count, so "old" falls back to index 0.
    const Case cases[] = {
        {"no books", "", "kim", "", -1},
        {"last user in another case", "kim.mdb Lee.mdb park.mdb", "LEE", "kim Lee park", 1},
        {"last user gone", "kim.mdb lee.mdb", "choi", "kim lee", 0},
        {"no last user", "kim.mdb", nullptr, "kim", 0},
        {"other files ignored", "kim.mdb notes.txt lee.mdb.bak db_backup/old.mdb", "old", "kim", 0},
        // Exactly the books that can be opened: hidden ones too, ".mdb" as written, no leftovers.
        {"hidden, letter case, leftovers", ".kim.mdb KIM.MDB lee.MDB .mdb park.mdb.77.creating park.mdb.77.rekey choi.mdb", "choi",
         ".kim choi", 1},
    };
    // Skipping empty parts turns "" into an empty list instead of a list with one empty name, as
    // the case without books needs.
    const auto words = [](const char* text) { return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir data(GetAppPath(QStringLiteral("Data")));
        // Starts each case with an empty directory, since books of the previous case would
        // otherwise be listed as well.
        data.removeRecursively();
        data.mkpath(QStringLiteral("."));
        for (const QString& file : words(c.files)) {
            data.mkpath(QFileInfo(data.filePath(file)).path());
            // Created empty: the list depends on file names, not on whether a file holds a
            // readable book.
            QFile f(data.filePath(file));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // Removes the name written by an earlier case; the case without a last user depends on
        // there being no entry.
        QFile::remove(IniPath());
        if (c.lastUser)
            CIniSection(QStringLiteral("LastPos")).WriteString(QStringLiteral("sLastUser"), QString::fromUtf8(c.lastUser));

        MemoryCombo combo;
        // An entry from before the call must be gone afterwards, because filling replaces the list
        // and doesn't add to it.
        combo.AddString(QStringLiteral("stale"));
        FillUserCombo(&combo);
        QStringList users;
        for (int i = 0; i < combo.GetCount(); ++i)
            users.append(combo.GetText(i));
        EXPECT_EQ(users, words(c.users));
        EXPECT_EQ(combo.GetCurSel(), c.selected);
    }
}
