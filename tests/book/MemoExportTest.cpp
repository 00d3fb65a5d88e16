#include "book/MemoExport.h"
#include "store/MemoStore.h"
#include "tests/store/BookFixture.h"
#include "platform/AppPaths.h"
#include "tests/support/FileFaults.h"
#include "tests/support/FullDisk.h"
#include "tests/support/MemoryList.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Takes the first bytes it is given, then refuses every write, as a full disk does.
class FullDevice : public QIODevice
{
public:
    explicit FullDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override
    {
        if (size > m_room)
            return -1;
        m_room -= size;
        return size;
    }

private:
    qint64 m_room;
};

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

const QString kHangul120 = QString(120, QChar(0xAC00));  // 120 syllables, 3 bytes each in UTF-8

using MemoExportOnBook = BookTest;

QString NotStored(const QString& paths, const char* cause)
{
    return QStringLiteral("다음 파일을 저장하지 못했습니다.\n%1\n\n%2").arg(paths, QString::fromUtf8(cause));
}

// Two memos, each longer than the few bytes a full disk leaves.
QList<ExportMemo> LongMemos()
{
    return {{QStringLiteral("2024-01-05"), QStringLiteral("장보기"), QStringLiteral("우유, 계란, 빵, 사과, 배추, 두부")},
            {QStringLiteral("2024-01-06"), QStringLiteral("약속"), QStringLiteral("저녁 일곱 시, 역 앞 식당에서")}};
}
}

TEST(MemoExport, FileNamesAreSafeAndFitTheFileSystem)
{
    struct Case {
        const char* title;
        const char* name;
    } cases[] = {
        {"a:b?c*d/e\\f|g<h>i\"j", "[2024-01-05] a_b_c_d_e_f_g_h_i_j.txt"},
        {"탭\t줄\n바꿈\x7f끝", "[2024-01-05] 탭줄바꿈끝.txt"},
        {"", "[2024-01-05] .txt"},
        {"점심 약속. (회사)", "[2024-01-05] 점심 약속. (회사).txt"},
        // The marks that turn the shown text around go, so no name can pose as another kind.
        {"x\u202Etxt.sh", "[2024-01-05] xtxt.sh.txt"},
        {"\u061C\u200E\u200F\u202A\u202B\u202C\u202D메모\u2066\u2067\u2068\u2069", "[2024-01-05] 메모.txt"},
        {"a\u200Db\u2069", "[2024-01-05] a\u200Db.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MemoFileName(QStringLiteral("2024-01-05"), QString::fromUtf8(c.title)).toStdString(), c.name) << c.title;

    // A long Hangul title is cut between syllables so that the whole name fits 255 bytes.
    const QString name = MemoFileName(QStringLiteral("2024-01-05"), QStringLiteral("/\\:") + kHangul120);
    const QByteArray bytes = QFile::encodeName(name);
    EXPECT_LE(bytes.size(), 255);
    EXPECT_GT(bytes.size(), 250) << "no more cut than needed";
    EXPECT_EQ(QString::fromUtf8(bytes), name) << "no character split";
    EXPECT_TRUE(name.startsWith(QStringLiteral("[2024-01-05] ___") + QChar(0xAC00)));
    EXPECT_TRUE(name.endsWith(QChar(0xAC00) + QStringLiteral(".txt")));

    // A character outside the basic plane is never split into half a pair.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8E\x82");  // 4 bytes
    EXPECT_EQ(LeftUtf8(QStringLiteral("ab") + emoji, 5), QStringLiteral("ab"));
    EXPECT_EQ(LeftUtf8(QStringLiteral("ab") + emoji, 6), QStringLiteral("ab") + emoji);
}

TEST(MemoExport, RecordsAreUtf8WithCrLfAndFailuresAreReported)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(WriteMemoRecord(buffer, {QStringLiteral("2024-01-05"), QStringLiteral("장보기"), QStringLiteral("우유\n계란\r\n빵")}));
    ASSERT_TRUE(WriteMemoRecord(buffer, {QStringLiteral("2024-01-31"), QString(), QString()}));
    EXPECT_EQ(buffer.data().toStdString(), "[2024-01-05] 장보기\r\n우유\r\n계란\r\n빵\r\n[2024-01-31] \r\n\r\n");

    QBuffer text;
    text.open(QIODevice::WriteOnly);
    ASSERT_TRUE(WriteMemoText(text, QStringLiteral("첫 줄\n둘째 줄")));
    EXPECT_EQ(text.data().toStdString(), "첫 줄\r\n둘째 줄") << "no line break added";

    FullDevice full(10);
    EXPECT_FALSE(WriteMemoRecord(full, {QStringLiteral("2024-01-05"), QStringLiteral("장보기"), QStringLiteral("우유")}));
    FullDevice none(0);
    EXPECT_FALSE(WriteMemoText(none, QStringLiteral("x")));
}

TEST(MemoExport, FilesAreWrittenWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("memos.txt"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();

    // The write fails half-way: the old file stays, no half file replaces it.
    QString failure;
    const auto halfThenFail = [](QIODevice& device) {
        device.write("half");
        return false;
    };
    EXPECT_FALSE(SaveWholeFile(path, halfThenFail, &failure));
    EXPECT_EQ(failure, NotStored(path, "파일을 쓰는 중 입출력 오류가 발생했습니다."));
    EXPECT_EQ(ReadAll(path), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("memos.txt")}) << "no temporary file left";

    const QString missing = dir.filePath(QStringLiteral("missing/memos.txt"));
    EXPECT_FALSE(SaveWholeFile(missing, halfThenFail, &failure));
    EXPECT_EQ(failure, NotStored(missing, "폴더가 없습니다."));
    EXPECT_FALSE(SaveWholeFile(dir.path(), halfThenFail, &failure));
    EXPECT_EQ(failure, NotStored(dir.path(), "같은 이름의 폴더가 있습니다.")) << "a folder is no file";

    const QList<ExportMemo> memos = {{QStringLiteral("2024-01-05"), QStringLiteral("a"), QStringLiteral("1")},
                                     {QStringLiteral("2024-01-06"), QStringLiteral("b"), QStringLiteral("2")}};
    EXPECT_TRUE(ExportMemosToFile(path, memos));
    EXPECT_EQ(ReadAll(path), QByteArray("[2024-01-05] a\r\n1\r\n[2024-01-06] b\r\n2\r\n"));

    // Per memo: a name already taken by a folder cannot be written and is reported; the others are.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("[2024-01-05] a.txt")));
    int saved = -1;
    EXPECT_EQ(ExportMemosToFolder(dir.path(), memos, &saved),
              QStringList{NotStored(dir.filePath(QStringLiteral("[2024-01-05] a.txt")), "같은 이름의 폴더가 있습니다.")});
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("[2024-01-06] b.txt"))), QByteArray("2"));

    // Both taken: one message, which says first that not one file was written.
    const QString b = dir.filePath(QStringLiteral("[2024-01-06] b.txt"));
    ASSERT_TRUE(QFile::remove(b));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QFileInfo(b).fileName()));
    EXPECT_EQ(ExportMemosToFolder(dir.path(), memos, &saved),
              QStringList{QStringLiteral("메모를 하나도 저장하지 못했습니다.\n\n")
                          + NotStored(dir.filePath(QStringLiteral("[2024-01-05] a.txt")) + QLatin1Char('\n') + b, "같은 이름의 폴더가 있습니다.")});
    EXPECT_EQ(saved, 0);
}

// On a full disk both exports name their files and the cause once; nothing half written is left,
// and a file already there stays as it was.
TEST(MemoExport, AFullDiskIsNamedWithTheFiles)
{
    FullDisk disk;
    SCOPED_TRACE(disk.Kind());
    const QString path = disk.Home() + QStringLiteral("/memos.txt");
    ASSERT_TRUE(WriteFileBytes(path, "old"));
    const QString folder = disk.Home() + QStringLiteral("/memos");
    ASSERT_TRUE(QDir().mkpath(folder));
    disk.LeaveFree(16);
    QString failure;
    EXPECT_FALSE(ExportMemosToFile(path, LongMemos(), &failure));
    EXPECT_EQ(failure, NotStored(path, "디스크 공간이 부족합니다."));
    int saved = -1;
    const QStringList failures = ExportMemosToFolder(folder, LongMemos(), &saved);
    disk.Unfill();
    const QString names = folder + QStringLiteral("/[2024-01-05] 장보기.txt\n") + folder + QStringLiteral("/[2024-01-06] 약속.txt");
    // Not one file: the one message says so first.
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(failures, QStringList{QStringLiteral("메모를 하나도 저장하지 못했습니다.\n\n") + NotStored(names, "디스크 공간이 부족합니다.")});
    EXPECT_EQ(ReadAll(path), QByteArray("old"));
    EXPECT_TRUE(QDir(folder).isEmpty());
}

// Nothing of a memo export goes through the temporary folder: with that full, both are written.
TEST(MemoExport, AFullTemporaryFolderStopsNoExport)
{
    FullDisk disk;
    SCOPED_TRACE(disk.Kind());
    disk.ServeAsTemporaryFolder();
    disk.LeaveFree(16);
    QTemporaryDir dir(HomeFolder() + QStringLiteral("/memo-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("memos.txt"));
    ASSERT_TRUE(ExportMemosToFile(path, LongMemos()));
    EXPECT_TRUE(ReadAll(path).startsWith("[2024-01-05] 장보기\r\n"));
    EXPECT_TRUE(ExportMemosToFolder(dir.path(), LongMemos()).isEmpty());
    EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("[2024-01-06] 약속.txt"))), LongMemos()[1].text.toUtf8());
}

TEST_F(MemoExportOnBook, ListedMemosReadTheStoreInListOrderSkipTheGoneAndFailOnAnUnreadOne)
{
    ASSERT_TRUE(SaveMemo(2024, 1, 5, QStringLiteral("저장된 제목"), QStringLiteral("본문")));
    QString title, text;
    const int key = GetMemoByDate(2024, 1, 5, title, text);
    MemoryList list;
    list.InsertColumn(0, QStringLiteral("날짜"), IListControl::AlignLeft, 70);
    list.InsertColumn(1, QStringLiteral("제목"), IListControl::AlignLeft, 100);
    for (const qint64 data : {qint64(key + 100), qint64(key)}) {
        const int row = list.InsertItem(list.GetItemCount(), QStringLiteral("2024-01-05"));
        list.SetItemText(row, 1, QStringLiteral("목록의 제목"));
        list.SetItemData(row, data);
    }
    QList<ExportMemo> memos;
    ASSERT_TRUE(ListedMemos(list, memos));
    ASSERT_EQ(memos.size(), 1);
    EXPECT_EQ(memos[0].date, QStringLiteral("2024-01-05"));
    EXPECT_EQ(memos[0].title, QStringLiteral("저장된 제목"));
    EXPECT_EQ(memos[0].text, QStringLiteral("본문"));

    // A memo that cannot be read is not one that is gone: the memos are not read short of it.
    g_db.SetFailureInjection([key](const QString& statement) { return statement.contains(QStringLiteral("where pkey=%1").arg(key)); });
    EXPECT_FALSE(ListedMemos(list, memos));
    g_db.SetFailureInjection({});
}
