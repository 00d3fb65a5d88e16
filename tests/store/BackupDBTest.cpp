#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/COption.h"
#include "store/BackupDB.h"
#include "store/UserDB.h"
#include "tests/store/BookFixture.h"
#include "tests/support/MessageBoxRecorder.h"

#include <QDir>
#include <QFile>

using book_fixture::kPassword;
using book_fixture::Rows;

namespace {
QDir BackupFolder()
{
    return QDir(GetAppPath(QStringLiteral("BackupDB")));
}

// Sorted as plain text, both what is there and what is expected.
QStringList Sorted(QStringList names)
{
    names.sort();
    return names;
}

QStringList Backups()
{
    return Sorted(BackupFolder().entryList(QDir::Files));
}

void Touch(const QString& name)
{
    BackupFolder().mkpath(QStringLiteral("."));
    QFile file(BackupFolder().filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old");
}

// One working day: log in, write a memo, leave the program.
void WorkAndExit(int day, const QString& memo)
{
    Clock::SetFixed(QDateTime(QDate(2008, 3, day), QTime(22, 30)));
    ASSERT_TRUE(OpenUserDB(QStringLiteral("kim"), kPassword));
    ASSERT_TRUE(g_db.Execute(QStringLiteral("insert into t_memo (title) values (?)"), {memo}));
    EXPECT_TRUE(BackupUserDB());
    EXPECT_FALSE(g_db.IsOpen());
}

QString MemosOf(const QString& backup)
{
    CADODatabase copy;
    if (!copy.Open(book_fixture::ConnectionText(BackupFolder().filePath(backup)), QString(), kPassword))
        return QStringLiteral("NOT OPENED");
    return Rows(QStringLiteral("select title from t_memo order by pkey"), &copy);
}
}

TEST_F(UserBookTest, ExitBackupKeepsTheNewestCopiesOfTheUser)
{
    MessageBoxRecorder boxes;
    ASSERT_TRUE(CreateUserDB(QStringLiteral("kim"), kPassword));
    g_db.Close();
    // Copies of another user whose id starts alike, and a name that only looks like a copy.
    for (const char* name : {"kim_x_20080101.mdb", "kim_x_20080102.mdb", "kim_x_20080103.mdb", "kim_2008010.mdb"})
        Touch(QString::fromUtf8(name));

    WorkAndExit(1, QStringLiteral("1일"));
    WorkAndExit(2, QStringLiteral("2일"));
    WorkAndExit(3, QStringLiteral("3일"));
    const QStringList others = {QStringLiteral("kim_2008010.mdb"), QStringLiteral("kim_x_20080101.mdb"),
                                QStringLiteral("kim_x_20080102.mdb"), QStringLiteral("kim_x_20080103.mdb")};
    EXPECT_EQ(Backups(), Sorted(QStringList({QStringLiteral("kim_20080301.mdb"), QStringLiteral("kim_20080302.mdb"),
                                      QStringLiteral("kim_20080303.mdb")}) + others));

    // The fourth day takes the place of the first.
    WorkAndExit(4, QStringLiteral("4일"));
    EXPECT_EQ(Backups(), Sorted(QStringList({QStringLiteral("kim_20080302.mdb"), QStringLiteral("kim_20080303.mdb"),
                                      QStringLiteral("kim_20080304.mdb")}) + others));
    EXPECT_EQ(MemosOf(QStringLiteral("kim_20080302.mdb")), QStringLiteral("1일\n2일"));
    EXPECT_EQ(MemosOf(QStringLiteral("kim_20080304.mdb")), QStringLiteral("1일\n2일\n3일\n4일"));

    // A second exit on the same day replaces that day's copy; two copies of the user remain.
    WorkAndExit(4, QStringLiteral("4일 저녁"));
    EXPECT_EQ(Backups(), Sorted(QStringList({QStringLiteral("kim_20080303.mdb"), QStringLiteral("kim_20080304.mdb")}) + others));
    EXPECT_EQ(MemosOf(QStringLiteral("kim_20080304.mdb")), QStringLiteral("1일\n2일\n3일\n4일\n4일 저녁"));
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(UserBookTest, ExitBackupThatCannotCopyChangesNothing)
{
    MessageBoxRecorder boxes;
    // The option off: nothing at all.
    g_optBackupMDB.SetInt(0);
    ASSERT_TRUE(CreateUserDB(QStringLiteral("kim"), kPassword));
    EXPECT_FALSE(BackupUserDB());
    EXPECT_FALSE(BackupFolder().exists());
    EXPECT_TRUE(g_db.IsOpen());
    g_optBackupMDB.SetInt(1);

    // The user's book missing: the copies there stay as they were, no half copy appears.
    Clock::SetFixed(QDateTime(QDate(2008, 3, 4), QTime(9, 0)));
    for (const char* name : {"kim_20080302.mdb", "kim_20080303.mdb", "kim_20080304.mdb"})
        Touch(QString::fromUtf8(name));
    g_db.Close();
    ASSERT_TRUE(QFile::rename(UserDBPath(QStringLiteral("kim")), GetAppPath(QStringLiteral("kim.moved"))));
    EXPECT_TRUE(BackupUserDB());
    const QStringList kept = {QStringLiteral("kim_20080302.mdb"), QStringLiteral("kim_20080303.mdb"), QStringLiteral("kim_20080304.mdb")};
    EXPECT_EQ(Backups(), Sorted(kept));
    QFile today(BackupFolder().filePath(QStringLiteral("kim_20080304.mdb")));
    ASSERT_TRUE(today.open(QIODevice::ReadOnly));
    EXPECT_EQ(today.readAll(), QByteArray("old"));

    // Nobody logged in: nothing copied, nothing removed.
    g_sUser.clear();
    Touch(QStringLiteral("_20080301.mdb"));
    EXPECT_TRUE(BackupUserDB());
    EXPECT_EQ(Backups(), Sorted(QStringList({QStringLiteral("_20080301.mdb")}) + kept));
    EXPECT_TRUE(boxes.Texts().isEmpty());
}
