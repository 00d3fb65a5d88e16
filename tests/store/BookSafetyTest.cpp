/*
 * Checks what becomes of a user's book, its backup copies and its password when writing fails, the
 * disk is full, bytes are damaged or a process is killed midway. The usual course is to make kim's
 * book, bring about the failure around one call, and compare messages, folder listings and
 * contents with what was there before. MessageBoxRecorder collects what the user would be told, so
 * a missing or needless message fails a test just as a lost record does. The book under test is
 * mostly the one open in g_db, and the clock is fixed before each backup because the date becomes
 * part of the copy's name.
 */
#include "platform/AppPaths.h"
#include "platform/CIniSection.h"
#include "platform/Clock.h"
#include "platform/COption.h"
#include "platform/FileOps.h"
#include "platform/WriteFaults.h"
#include "store/BackupDB.h"
#include "store/BookErrors.h"
#include "store/QueryRunners.h"
#include "store/UserDB.h"
#include "tests/store/BookFixture.h"
#include "tests/support/FileFaults.h"
#include "tests/support/FullDisk.h"
#include "tests/support/MemoryList.h"
#include "tests/support/MessageBoxRecorder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using book_fixture::kPassword;
using book_fixture::Rows;

namespace {
const QString kKim = QStringLiteral("kim");
// Names no single cause: a wrong password and a damaged first page both end in this text.
const QString kOpenFailed = QStringLiteral("데이타베이스 초기화에 실패했습니다.\n\n다른 프로그램이 DB를 열었거나 \n비밀번호가 틀릴 수 있습니다.");
// Only the beginning of the message; the tests append the text of the cause, such as DiskFullText.
const QString kNotChanged = QStringLiteral("비밀번호를 바꾸지 못했습니다. 가계부는 이전 비밀번호 그대로입니다.\n\n");

// Overwrites bytes in place, as damage on the disk would (also under an open connection).
void Scribble(const QString& path, qint64 offset)
{
    QFile file(path);
    // ReadWrite keeps the bytes already in the file. WriteOnly alone would truncate it, and the
    // damage would then be an almost empty file instead of 48 changed bytes.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(offset));
    file.write(QByteArray(48, '\x5a'));
}

QStringList Entries(const QString& folder)
{
    // Hidden is needed for names that begin with a dot, such as the copies of the user ".kim" or a
    // leftover ".pw-" file. A folder that does not exist gives an empty list, the same as an empty
    // one.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    return names;
}

QString Memos(CADODatabase* db = &g_db)
{
    // The key and the long text are read along with the title, so a renumbered record or a changed
    // memo shows up as well as a lost one.
    return Rows(QStringLiteral("select pkey, title, tmemo from t_memo order by pkey"), db);
}

// A book of kim with enough memos that most of its pages hold them.
void MakeKim(int memos = 120)
{
    ASSERT_TRUE(CreateUserDB(kKim, kPassword));
    // Each memo is 400 times one character, and the character moves on with i, so no two memos are
    // alike. The default of 120 memos makes 48,000 characters.
    for (int i = 0; i < memos; ++i)
        ASSERT_TRUE(g_db.Execute(QStringLiteral("insert into t_memo (title, tmemo) values (?, ?)"),
                                 {QStringLiteral("메모 %1").arg(i), QString(400, QChar(u'가' + i))}));
}

bool OpensWith(const QString& password)
{
    // A connection of its own leaves g_db and its settings alone. The callers close g_db first, so
    // that a refusal speaks of the password and not of a book still held open.
    CADODatabase book;
    book.SetDataSource(UserDBPath(kKim));
    return book.Open(QString(), QString(), password);
}
}

TEST_F(UserBookTest, PasswordChangeThatFailsAtAnyWriteKeepsTheOldPassword)
{
    MessageBoxRecorder boxes;
    // Three memos keep the book small, because the whole password change is repeated once for each
    // point of failure.
    MakeKim(3);
    const QString before = Memos();
    const QString newPassword = QStringLiteral("새 비번`1");
    int failAt = 1;
    // There is no upper limit: the loop ends with the first change that succeeds, which means that
    // the fault lay beyond the rename into place. failAt then holds the number of that round, one
    // more than the number of failed changes.
    for (;; ++failAt) {
        SCOPED_TRACE(failAt);
        boxes.Clear();
        // The two causes alternate: rounds 1, 3 and 5 report a full disk, rounds 2, 4 and 6 an
        // input/output error. The message expected below follows the same choice.
        const int error = failAt % 2 ? ENOSPC : EIO;
        bool changed = false;
        {
            // The fault lives only in this block. The checks below close, reopen and read the book
            // and must run without it.
            FailAt fault(failAt, error);
            changed = ChangeDBPassword(kKim, kPassword, newPassword);
        }
        // Past the rename into place the change has happened, whatever fails after it.
        if (changed)
            break;
        EXPECT_EQ(boxes.Texts(), QStringList({kNotChanged + (error == ENOSPC ? DiskFullText(UserDBPath(kKim))
                                                                             : IoErrorText(UserDBPath(kKim)))}));
        // The book goes on, open, under its old password; nothing is left beside it.
        EXPECT_TRUE(g_db.IsOpen());
        // Read through the connection that the failed change left behind, before anything is
        // reopened.
        EXPECT_EQ(Memos(), before);
        EXPECT_EQ(Entries(GetAppPath(QStringLiteral("Data"))).filter(QStringLiteral("rekey")), QStringList());
        // Read again from the disk with the old password.
        g_db.Close();
        // Open without arguments uses the settings g_db already holds, so this also shows that the
        // failed change did not leave the new password in them.
        ASSERT_TRUE(g_db.Open());
        EXPECT_EQ(Memos(), before);
        // Stops at the first round with a failed check; otherwise the same fault could be reported
        // again for every later point.
        ASSERT_FALSE(HasFailure());
    }
    // Every write, flush and rename of the change up to the rename into place was made to fail once.
    EXPECT_GT(failAt, 20);
    // The recorder was cleared at the start of the last round, so this covers just the change that
    // succeeded: it shows no message.
    EXPECT_TRUE(boxes.Texts().isEmpty());
    g_db.Close();
    EXPECT_FALSE(OpensWith(kPassword));
    ASSERT_TRUE(OpenUserDB(kKim, newPassword));
    EXPECT_EQ(Memos(), before);
    EXPECT_EQ(Entries(GetAppPath(QStringLiteral("Data"))).filter(QStringLiteral("rekey")), QStringList());
}

TEST_F(UserBookTest, PasswordChangeOnAFullDisk)
{
    FullDisk disk;
    SCOPED_TRACE(disk.Kind());
    MessageBoxRecorder boxes;
    MakeKim();
    const QString before = Memos();
    // 16 KB is far less than the 48,000 characters of memos, so there is no room for a second copy
    // of the book.
    disk.LeaveFree(16 * 1024);
    EXPECT_FALSE(ChangeDBPassword(kKim, kPassword, QStringLiteral("new-pass")));
    EXPECT_EQ(boxes.Texts(), QStringList({kNotChanged + DiskFullText(UserDBPath(kKim))})) << g_db.GetLastErrorText().toStdString();
    EXPECT_EQ(Memos(), before);
    // The disk gets its room back before the book is opened again, so that a failure there could
    // not come from the full disk.
    disk.Unfill();
    g_db.Close();
    EXPECT_TRUE(OpensWith(kPassword));
    ASSERT_TRUE(OpenUserDB(kKim, kPassword));

    // The same change is made again with room on the disk. It has to succeed, which shows that the
    // failed attempt left nothing in its way.
    boxes.Clear();
    EXPECT_TRUE(ChangeDBPassword(kKim, kPassword, QStringLiteral("new-pass")));
    g_db.Close();
    EXPECT_FALSE(OpensWith(kPassword));
    EXPECT_TRUE(OpensWith(QStringLiteral("new-pass")));
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(UserBookTest, CreationOnAFullDiskSaysSoAndLeavesNothing)
{
    FullDisk disk;
    SCOPED_TRACE(disk.Kind());
    MessageBoxRecorder boxes;
    disk.LeaveFree(0);
    EXPECT_FALSE(CreateUserDB(kKim, kPassword));
    disk.Unfill();
    EXPECT_EQ(boxes.Texts(), QStringList({DiskFullText(UserDBPath(kKim))}));
    // Not even a partly written file may stay, and the creation below takes the same id again to
    // show that it is still free.
    EXPECT_EQ(Entries(GetAppPath(QStringLiteral("Data"))), QStringList());
    boxes.Clear();
    EXPECT_TRUE(CreateUserDB(kKim, kPassword));
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(UserBookTest, DamagedBookIsNamedAndLeftAsItIs)
{
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> damage;
        bool named; // false: cannot be told from a wrong password
    };
    constexpr qsizetype kPage = CADODatabase::kBookPageSize;
    // The offsets are worked out in whole pages. With 21 pages, 21 / 2 gives 10, so the middle
    // case writes at 10 * kPage + 300 and the boundary case keeps exactly 10 pages, a length that
    // looks regular. Chopping kPage + 300 bytes takes the last page and the end of the one before
    // it, so the length is no longer a multiple of the page size.
    const Case cases[] = {
        {"a middle page", [](QByteArray& b) { b.replace((b.size() / kPage / 2) * kPage + 300, 48, QByteArray(48, 'Z')); }, true},
        {"cut inside a page", [](QByteArray& b) { b.chop(kPage + 300); }, true},
        {"cut at a page boundary", [](QByteArray& b) { b.truncate(b.size() / kPage / 2 * kPage); }, true},
        {"an empty file", [](QByteArray& b) { b.clear(); }, true},
        {"the first page", [](QByteArray& b) { b.replace(100, 48, QByteArray(48, 'Z')); }, false},
    };
    const QString path = UserDBPath(kKim);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new, undamaged book, and without the old file the same id can be
        // created again.
        QDir(GetAppPath(QStringLiteral("Data"))).removeRecursively();
        MakeKim();
        g_db.Close();
        // Cleared here so that the check after the login shows what the failed login did, whatever
        // the creation had left in it.
        g_sUser.clear();
        QByteArray bytes = FileBytes(path);
        c.damage(bytes);
        // The damaged bytes stay in memory as well, to be compared with the file after the refused
        // login.
        ASSERT_TRUE(WriteFileBytes(path, bytes));

        MessageBoxRecorder boxes;
        EXPECT_FALSE(OpenUserDB(kKim, kPassword));
        EXPECT_EQ(boxes.Texts(), QStringList({c.named ? DamagedBookText(path) : kOpenFailed}));
        EXPECT_FALSE(g_db.IsOpen());
        EXPECT_TRUE(g_sUser.isEmpty());
        // Neither keyed, nor upgraded, nor given its indexes: byte for byte as it was.
        EXPECT_EQ(FileBytes(path), bytes);
    }
    EXPECT_TRUE(DamagedBookText(path).startsWith(QStringLiteral("가계부 파일이 손상되었습니다.\n\n") + path + QStringLiteral("\n\n백업 폴더(")));
}

TEST_F(UserBookTest, FailedWriteNamesItsCause)
{
    MessageBoxRecorder boxes;
    ASSERT_TRUE(CreateUserDB(kKim, kPassword));
    const QString path = UserDBPath(kKim);
    struct Case {
        int error;
        QString text;
    };
    const Case cases[] = {{ENOSPC, DiskFullText(path)}, {EROFS, ReadOnlyText(path)}, {EIO, IoErrorText(path)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Only writes fail; returning 0 lets the other operations through. The handler holds c by
        // reference, so it has to be taken off again before the round ends.
        const auto previous = WriteFaults::SetHandler(
            [&](WriteFaults::Op op, const QString&, qint64) { return op == WriteFaults::Op::Write ? c.error : 0; });
        EXPECT_FALSE(ExecuteSQL(QStringLiteral("insert into t_memo (title) values ('x')")));
        WriteFaults::SetHandler(previous);
        // The argument is the text the caller would normally show. A known disk cause takes its
        // place.
        EXPECT_EQ(BookFailureText(QStringLiteral("메모의 글자수를 줄여보세요")), c.text);
    }
    // A statement the book refuses keeps the caller's own text; a later success forgets the cause.
    EXPECT_FALSE(ExecuteSQL(QStringLiteral("insert into t_memo (title) values ('%1')").arg(QString(300, QLatin1Char('x')))));
    // The title of 300 letters is refused by the book and not by the disk. The EIO of the last
    // round must be forgotten by now, or its text would come back here.
    EXPECT_EQ(BookFailureText(QStringLiteral("메모의 글자수를 줄여보세요")), QStringLiteral("메모의 글자수를 줄여보세요"));
    EXPECT_TRUE(ExecuteSQL(QStringLiteral("insert into t_memo (title) values ('y')")));
    EXPECT_EQ(BookFailureText(QStringLiteral("usual")), QStringLiteral("usual"));
    // Only the last insert left a record: neither the three failed writes nor the refused title
    // did.
    EXPECT_EQ(Rows(QStringLiteral("select title from t_memo")), QStringLiteral("y"));
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(UserBookTest, ExitBackupKeepsGoodCopiesOnAFullDiskAndOfADamagedBook)
{
    FullDisk disk;
    SCOPED_TRACE(disk.Kind());
    MessageBoxRecorder boxes;
    MakeKim();
    const QString backups = GetAppPath(QStringLiteral("BackupDB"));
    // Three days give three good copies. The backup closes the book, so each day begins with a new
    // login.
    for (int day = 1; day <= 3; ++day) {
        Clock::SetFixed(QDateTime(QDate(2008, 3, day), QTime(22, 0)));
        ASSERT_TRUE(OpenUserDB(kKim, kPassword));
        ASSERT_TRUE(BackupUserDB());
    }
    const QStringList good = Entries(backups);
    // The number has to be right before going on, since the names and their bytes are later
    // compared by the same index.
    ASSERT_EQ(good.size(), 3);
    // The bytes are kept too, because a copy overwritten under its old name would not show in the
    // listing.
    QList<QByteArray> goodBytes;
    for (const QString& name : good)
        goodBytes.append(FileBytes(backups + QLatin1Char('/') + name));
    const auto unchanged = [&] {
        EXPECT_EQ(Entries(backups), good);
        for (qsizetype i = 0; i < good.size(); ++i)
            EXPECT_EQ(FileBytes(backups + QLatin1Char('/') + good[i]), goodBytes[i]) << good[i].toStdString();
    };
    // After three backups that worked there is nothing to report.
    ReportFailedExitBackup();
    EXPECT_TRUE(boxes.Texts().isEmpty());

    // The fourth day on a full disk: no copy, nothing pushed out, no message until the next start.
    Clock::SetFixed(QDateTime(QDate(2008, 3, 4), QTime(22, 0)));
    ASSERT_TRUE(OpenUserDB(kKim, kPassword));
    ASSERT_TRUE(g_db.Execute(QStringLiteral("insert into t_memo (title) values ('4일')")));
    disk.LeaveFree(4096);
    // True does not mean that a copy was made: the call returns it here although the disk is full.
    // Whether it worked shows in the folder and in the later report.
    EXPECT_TRUE(BackupUserDB());
    disk.Unfill();
    unchanged();
    EXPECT_TRUE(boxes.Texts().isEmpty());
    ReportFailedExitBackup();
    // The message names the copy that could not be written, so its date is that of the fixed
    // clock, the fourth of March.
    EXPECT_EQ(boxes.Texts(), QStringList({QStringLiteral("지난 종료 때 가계부를 백업하지 못했습니다.\n\n")
                                          + DiskFullText(backups + QStringLiteral("/kim_20080304.mdb"))}));
    boxes.Clear();
    ReportFailedExitBackup();
    EXPECT_TRUE(boxes.Texts().isEmpty()) << "reported once";

    // A book damaged on the disk while open is not copied over the good ones.
    ASSERT_TRUE(OpenUserDB(kKim, kPassword));
    // The damage comes after the login, so the book has already been opened successfully and it is
    // left to the backup to notice. The clock still stands on the fourth, so a copy made now would
    // appear as a new name or push out an old one.
    Scribble(UserDBPath(kKim), FileOps::FileSize(UserDBPath(kKim)) / 2 + 100);
    EXPECT_TRUE(BackupUserDB());
    unchanged();
    ReportFailedExitBackup();
    // This time the text names the book itself, since that is what is damaged, and not the copy.
    EXPECT_EQ(boxes.Texts(),
              QStringList({QStringLiteral("지난 종료 때 가계부를 백업하지 못했습니다.\n\n") + DamagedBookText(UserDBPath(kKim))}));
}

// A new home has no note of the last exit backup yet. A first exit backup that fails on a full
// disk is told at that exit when its note cannot be written; once a start has run, the note is in
// place and the failure is told at the next start instead. Either way once.
TEST_F(UserBookTest, FirstExitBackupOnAFullDiskIsAlwaysTold)
{
    FullDisk disk;
    SCOPED_TRACE(disk.Kind());
    MessageBoxRecorder boxes;
    MakeKim();
    const QString copy = GetAppPath(QStringLiteral("BackupDB/kim_20080301.mdb"));
    Clock::SetFixed(QDateTime(QDate(2008, 3, 1), QTime(22, 0)));
    // The login comes before the disk is filled, so that only the backup meets the full disk. The
    // same steps run twice below, and what differs between the two runs is whether the note is
    // already in place.
    const auto exitOnAFullDisk = [&] {
        ASSERT_TRUE(OpenUserDB(kKim, kPassword));
        // Nothing at all is left free, so a note that does not exist yet cannot be written either.
        disk.LeaveFree(0);
        EXPECT_TRUE(BackupUserDB());
        disk.Unfill();
        EXPECT_FALSE(QFile::exists(copy));
    };

    exitOnAFullDisk();
    // Told at once, this message lacks the opening words about the last exit that the report at
    // the next start has.
    EXPECT_EQ(boxes.Texts(), QStringList({QStringLiteral("가계부를 백업하지 못했습니다.\n\n") + DiskFullText(copy)}));
    boxes.Clear();
    // Plays the part of the next start. It has nothing to say, but after it the second failure can
    // be noted.
    ReportFailedExitBackup();
    EXPECT_TRUE(boxes.Texts().isEmpty()) << "told at the exit already";

    exitOnAFullDisk();
    EXPECT_TRUE(boxes.Texts().isEmpty()) << "noted for the next start";
    ReportFailedExitBackup();
    EXPECT_EQ(boxes.Texts(), QStringList({QStringLiteral("지난 종료 때 가계부를 백업하지 못했습니다.\n\n") + DiskFullText(copy)}));
}

TEST_F(UserBookTest, IdsWithDotsAreListedAndTheirCopiesPruned)
{
    MessageBoxRecorder boxes;
    // The leading dot makes the book and its copies hidden files, which a plain folder listing
    // leaves out. Pruning that missed them would keep all four copies.
    ASSERT_TRUE(CreateUserDB(QStringLiteral(".kim"), kPassword));
    g_db.Close();
    for (int day = 1; day <= 4; ++day) {
        Clock::SetFixed(QDateTime(QDate(2008, 3, day), QTime(22, 0)));
        ASSERT_TRUE(OpenUserDB(QStringLiteral(".kim"), kPassword));
        ASSERT_TRUE(BackupUserDB());
    }
    EXPECT_EQ(Entries(GetAppPath(QStringLiteral("BackupDB"))),
              QStringList({QStringLiteral(".kim_20080302.mdb"), QStringLiteral(".kim_20080303.mdb"), QStringLiteral(".kim_20080304.mdb")}));
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(UserBookTest, BookPathIsNeverReadFromAConnectionText)
{
    MessageBoxRecorder boxes;
    // The two books have different passwords, so the one that opens tells which file was really
    // used.
    ASSERT_TRUE(CreateUserDB(QStringLiteral("good"), QStringLiteral("goodpass")));
    ASSERT_TRUE(CreateUserDB(QStringLiteral("other"), QStringLiteral("otherpass")));
    g_db.Close();
    // A file named so that a quoted data source would end at "good.mdb".
    const QString quoted = QStringLiteral("good.mdb\"");
    ASSERT_TRUE(QFile::rename(UserDBPath(QStringLiteral("other")), UserDBPath(quoted)));
    // If the path were cut at the quote, good.mdb would be opened and this password would fit. The
    // refusal shows that the whole name was used, and the login with the other password confirms
    // it.
    EXPECT_FALSE(OpenUserDB(quoted, QStringLiteral("goodpass")));
    EXPECT_EQ(boxes.Texts(), QStringList({kOpenFailed}));
    ASSERT_TRUE(OpenUserDB(quoted, QStringLiteral("otherpass")));
    EXPECT_EQ(g_db.GetFilePath(), UserDBPath(quoted));
}

TEST_F(UserBookTest, BooksCopiesAndSettingsAreTheOwnersAlone)
{
    // With this mask, files and folders made with the usual modes would come out as 0644 and 0755.
    // The stricter modes expected below can therefore come only from the program itself. The mask
    // belongs to the whole process and is put back after the backup.
    const mode_t previous = ::umask(022);
    // A home folder that the program makes itself.
    const QString home = HomeFolder() + QStringLiteral("/new-home");
    // The name was built from the old home folder first. From here on the program's paths lie
    // below new-home, which does not exist yet.
    qputenv("PENNYWELL_HOME", QFile::encodeName(home));
    MessageBoxRecorder boxes;
    ASSERT_TRUE(CreateUserDB(kKim, kPassword));
    // Writing one setting makes the settings file, whose mode is checked at the end.
    CIniSection(QStringLiteral("Main")).WriteInt(QStringLiteral("bOneInstance"), 1);
    Clock::SetFixed(QDateTime(QDate(2008, 3, 5), QTime(22, 0)));
    ASSERT_TRUE(BackupUserDB());
    ::umask(previous);

    const auto mode = [](const QString& path) {
        struct stat info {};
        // The mask 0777 drops the file type and leaves the permissions. A path that cannot be read
        // gives 07777, which no masked mode can equal, so a missing file fails the comparison.
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 07777u;
    };
    EXPECT_EQ(mode(home), 0700u);
    EXPECT_EQ(mode(home + QStringLiteral("/Data")), 0700u);
    EXPECT_EQ(mode(home + QStringLiteral("/BackupDB")), 0700u);
    EXPECT_EQ(mode(UserDBPath(kKim)), 0600u);
    EXPECT_EQ(mode(home + QStringLiteral("/BackupDB/kim_20080305.mdb")), 0600u);
    EXPECT_EQ(mode(IniPath()), 0600u);
}

TEST_F(UserBookTest, KilledCreationNeverBlocksItsId)
{
    // Each run starts from an empty home folder, so each makes the same operations.
    const auto run = [](int killAt, QString* output) {
        QDir(HomeFolder()).removeRecursively();
        QDir().mkpath(HomeFolder());
        QProcess child;
        // The last argument is the number of the file operation at which the child is killed; 0
        // lets it run to its end and print its two counts.
        child.start(QStringLiteral(PW_CREATION_CHILD), {kKim, kPassword, QString::number(killAt)});
        EXPECT_TRUE(child.waitForFinished(60000));
        if (output)
            *output = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
        // Qt reports a process ended by a signal as CrashExit, so true means that the child really
        // was killed and did not finish first.
        return child.exitStatus() == QProcess::CrashExit;
    };
    // A whole creation first: how many file operations it makes, and which one puts the book in place.
    QString counts;
    ASSERT_FALSE(run(0, &counts));
    const QStringList numbers = counts.split(QLatin1Char(' '));
    ASSERT_EQ(numbers.size(), 2) << counts.toStdString();
    const int operations = numbers[0].toInt();
    const int rename = numbers[1].toInt();
    // The point before the rename is used below and has to be at least 1, because 0 would mean no
    // kill at all.
    ASSERT_GT(rename, 1);
    ASSERT_GE(operations, rename);

    const QString data = GetAppPath(QStringLiteral("Data"));
    const QString path = UserDBPath(kKim);
    // The points around the rename are tried in every run, since that is where the expected result
    // changes. Sixteen random ones are added to them.
    QList<int> points = {1, rename - 1, rename, rename + 1};
    // The seed is new in each run and is written into the trace, so a failing choice of points can
    // be repeated.
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    // bounded gives 0 to operations - 1, and adding 1 makes it a valid operation number. With 40
    // operations the points lie between 1 and 40.
    for (int i = 0; i < 16; ++i)
        points.append(1 + static_cast<int>(random.bounded(static_cast<quint32>(operations))));
    SCOPED_TRACE(testing::Message() << "seed " << seed << " of " << operations << " operations");
    MessageBoxRecorder boxes;
    for (const int point : points) {
        SCOPED_TRACE(point);
        ASSERT_TRUE(run(point, nullptr)) << "the child was killed";
        // The next start clears what the killed creation left.
        RemoveLeftoverBooks();
        EXPECT_EQ(Entries(data).filter(QStringLiteral("creating")), QStringList());
        // The kill comes before the operation it is set on. If the rename is operation 12, points
        // 11 and 12 leave no book and point 13 finds it in place.
        EXPECT_EQ(QFile::exists(path), point > rename);
        if (QFile::exists(path)) {
            // Once in place the book is complete.
            ASSERT_TRUE(OpenUserDB(kKim, kPassword));
            EXPECT_EQ(Rows(QStringLiteral("select name from t_version")), QString::number(kCurrentDBVersion));
            g_db.Close();
        } else {
            // A creation that did not get as far as the rename must not offer its id in the list
            // of users either.
            MemoryCombo combo;
            FillUserCombo(&combo);
            EXPECT_EQ(combo.GetCount(), 0);
        }
    }
    // And the id can be taken after a creation killed before its book was in place.
    ASSERT_TRUE(run(rename, nullptr));
    RemoveLeftoverBooks();
    EXPECT_TRUE(CreateUserDB(kKim, kPassword));
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(UserBookTest, KilledCopiesLeaveNothingAfterTheNextStart)
{
    MessageBoxRecorder boxes;
    MakeKim();
    g_db.Close();
    const QString backups = GetAppPath(QStringLiteral("BackupDB"));
    const QString upgrades = GetAppPath(QStringLiteral("Data/db_backup"));
    // The exit backup killed at its third file operation, with part of the copy written.
    QProcess child;
    child.start(QStringLiteral(PW_CREATION_CHILD), {kKim, kPassword, QStringLiteral("3"), QStringLiteral("backup")});
    // The id is read while the child is still known to run, because QProcess gives 0 once it has
    // finished. It is used below as the id of a process that is gone.
    const QString dead = QString::number(child.processId());
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);
    const QStringList left = Entries(backups);
    ASSERT_EQ(left.size(), 1);
    // The partial copy carries the id of the process that wrote it, which is how a leftover can be
    // told from work still going on.
    EXPECT_TRUE(left[0].startsWith(QStringLiteral("kim_")) && left[0].contains(dead)) << left[0].toStdString();
    EXPECT_GT(FileOps::FileSize(backups + QLatin1Char('/') + left[0]), 0);

    // What a process that still runs is writing stays, as do the copies themselves.
    const QString running = QString::number(::getppid());
    QDir().mkpath(upgrades);
    const QString home = HomeFolder();
    const QString data = GetAppPath(QStringLiteral("Data"));
    // Finished copies carry no process id. The other three names carry that of the test's parent
    // process, which is still running.
    const QStringList kept = {backups + QStringLiteral("/kim_20080304.mdb"),
                              backups + QStringLiteral("/kim_20080305.mdb.pw-%1-a1b2c3").arg(running),
                              upgrades + QStringLiteral("/kim_2008-03-05_14;07.mdb"),
                              home + QStringLiteral("/Pennywell.ini.pw-%1-Qx9zzz").arg(running),
                              data + QStringLiteral("/.pw-%1.rekey").arg(running)};
    // These names follow the same patterns but carry the id of the killed child. They cover the
    // copies made at upgrades, the settings, the note of the exit backup, and the password change
    // with its journal.
    const QStringList gone = {upgrades + QStringLiteral("/kim_2008-03-05_14;07.mdb.pw-%1-a1b2c3").arg(dead),
                              upgrades + QStringLiteral("/.pw-%1-ZZZ999").arg(dead),
                              home + QStringLiteral("/Pennywell.ini.pw-%1-Qx9zzz").arg(dead),
                              home + QStringLiteral("/exit-backup.status.pw-%1-000aaa").arg(dead),
                              data + QStringLiteral("/kim.mdb.%1.rekey").arg(dead),
                              data + QStringLiteral("/.pw-%1.rekey").arg(dead),
                              data + QStringLiteral("/.pw-%1.rekey-journal").arg(dead)};
    // Every file gets the same single byte, so only its name and folder can decide whether it
    // stays.
    for (const QString& path : kept + gone)
        ASSERT_TRUE(WriteFileBytes(path, "x")) << path.toStdString();
    RemoveLeftoverBooks();
    for (const QString& path : kept)
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    // The partial copy that the killed child really wrote is checked together with the files made
    // up here.
    for (const QString& path : gone + QStringList{backups + QLatin1Char('/') + left[0]})
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    EXPECT_TRUE(boxes.Texts().isEmpty());
}
