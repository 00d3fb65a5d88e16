/*
 * Checks that a write which fails leaves the old file byte for byte as it was, and that the
 * failure is reported. Faults come from three sides: FailAt makes one chosen file operation fail,
 * FullDisk takes away the free space, and changed permissions make a file unreadable. The tests
 * keep the bytes from before, provoke the failure, remove its cause and compare. They work in the
 * home folder and list its files, so they need it to be empty at the start.
 */
#include "platform/AppPaths.h"
#include "platform/CheckedFile.h"
#include "platform/COption.h"
#include "platform/FileOps.h"
#include "platform/IniFile.h"
#include "platform/WriteFaults.h"
#include "tests/support/FileFaults.h"
#include "tests/support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Includes hidden files, so a temporary file left behind shows up, and sorts by name, so the
// result can be compared with a fixed list.
QStringList FolderEntries()
{
    return QDir(HomeFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}
}

TEST(CheckedFile, AFailureAnywhereLeavesTheTargetAsItWas)
{
    const QString target = HomeFolder() + QStringLiteral("/target.txt");
    ASSERT_TRUE(WriteFileBytes(target, "old"));
    // Four chunks of writing, then the flush and the rename.
    const QByteArray text(200 * 1024, 'n');
    const auto write = [&] {
        // The file is destroyed when the lambda returns, before the folder is listed, so its
        // temporary file has to be gone by then. The first step to fail skips the rest, commit
        // included.
        CheckedFile file(target);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
    };
    // Each round lets one more operation succeed before the fault, until the write gets through
    // without meeting it.
    int failAt = 1;
    for (;; ++failAt) {
        SCOPED_TRACE(failAt);
        // Odd rounds report a full disk, even rounds an input/output error.
        FailAt fault(failAt, failAt % 2 ? ENOSPC : EIO);
        if (write()) {
            EXPECT_LT(fault.Count(), failAt);
            break;
        }
        EXPECT_EQ(FileBytes(target), QByteArray("old"));
        EXPECT_EQ(FolderEntries(), QStringList({QStringLiteral("target.txt")})) << "no temporary file is left";
    }
    // Seven operations were each made to fail once, and the eighth round succeeded. A step added
    // to or removed from CheckedFile changes this number.
    EXPECT_EQ(failAt, 8);
    EXPECT_EQ(FileBytes(target), text);

    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
    // The file that replaces the target is readable and writable by its owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // What the user is told names the cause and the file.
    FailAt full(2, ENOSPC);
    CheckedFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write("x"), -1);
    // A failed write must make commit refuse, or a file with a part missing would replace the good
    // one. The first cause stays available in error().
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(file.error(), ENOSPC);
    EXPECT_EQ(file.errorText(), QStringLiteral("다음 파일을 저장하지 못했습니다.\n%1\n\n디스크 공간이 부족합니다.").arg(target));
}

TEST(CheckedFile, CopyIsProvenOrNotMade)
{
    const QString source = HomeFolder() + QStringLiteral("/book.mdb");
    const QString target = HomeFolder() + QStringLiteral("/copy.mdb");
    QByteArray bytes(300 * 1024, Qt::Uninitialized);
    // 7 is odd, so i * 7 runs through all 256 byte values, zero included, before it repeats.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    ASSERT_TRUE(WriteFileBytes(source, bytes));

    int error = 0;
    QString where;
    // An existing target is kept without replace.
    ASSERT_TRUE(WriteFileBytes(target, "old"));
    EXPECT_FALSE(CopyFileChecked(source, target, false, &error, &where));
    EXPECT_EQ(error, EEXIST);
    EXPECT_EQ(FileBytes(target), QByteArray("old"));
    // A source that cannot be read is named as the cause.
    EXPECT_FALSE(CopyFileChecked(source + QStringLiteral(".gone"), target, true, &error, &where));
    EXPECT_EQ(where, source + QStringLiteral(".gone"));
    EXPECT_EQ(FileBytes(target), QByteArray("old"));

    ASSERT_TRUE(CopyFileChecked(source, target, true, &error, &where));
    EXPECT_EQ(FileBytes(target), bytes);
    EXPECT_EQ(FolderEntries(), QStringList({QStringLiteral("book.mdb"), QStringLiteral("copy.mdb")}));
}

TEST(Ini, FullDiskLeavesTheOldFileWhole)
{
    FullDisk disk;
    SCOPED_TRACE(disk.Kind());
    // Enough entries that a shortened file would be noticed; list199 is the last one written and
    // is read back at the end.
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(IniFile::WriteString(IniPath(), QStringLiteral("Column"), QStringLiteral("list%1").arg(i), QStringLiteral("80,120,60")));
    const QByteArray before = FileBytes(IniPath());
    disk.LeaveFree(0);
    EXPECT_FALSE(IniFile::WriteString(IniPath(), QStringLiteral("Main"), QStringLiteral("bOneInstance"), QStringLiteral("0")));
    // Space has to be free again before the retry, which shows that the failed write left nothing
    // in its way.
    disk.Unfill();
    EXPECT_EQ(FileBytes(IniPath()), before);
    EXPECT_TRUE(IniFile::WriteString(IniPath(), QStringLiteral("Main"), QStringLiteral("bOneInstance"), QStringLiteral("0")));
    EXPECT_EQ(IniFile::ReadString(IniPath(), QStringLiteral("Column"), QStringLiteral("list199"), QString()),
              QStringLiteral("80,120,60"));
}

TEST(Ini, FileThatCannotBeReadIsNeverRewritten)
{
    ASSERT_TRUE(IniFile::WriteString(IniPath(), QStringLiteral("Main"), QStringLiteral("bBackupMDB"), QStringLiteral("0")));
    // Read now, while the permissions still allow it.
    const QByteArray before = FileBytes(IniPath());
    // Readable by nobody; the folder still lets a new file be written. Root reads anything, so the
    // write is tried under another user's file-system id.
    ASSERT_EQ(::chmod(QFile::encodeName(IniPath()).constData(), 0), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(HomeFolder()).constData(), 0777), 0);
    const bool root = ::geteuid() == 0;
    // Changes the id used for file access alone, so the process stays root and can change back.
    if (root)
        ::setfsuid(65534);
    // Nothing between the two id changes may leave the test early, or later tests would run under
    // the other id. The result is therefore kept and checked afterwards.
    const bool written = IniFile::WriteString(IniPath(), QStringLiteral("Main"), QStringLiteral("bOneInstance"), QStringLiteral("0"));
    if (root)
        ::setfsuid(0);
    EXPECT_FALSE(written);
    ::chmod(QFile::encodeName(IniPath()).constData(), 0600);
    EXPECT_EQ(FileBytes(IniPath()), before);
}
