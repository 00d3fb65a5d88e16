#pragma once
#include "platform/WriteFaults.h"
#include "store/CADODatabase.h"

#include <QFileInfo>
#include <QString>
#include <cerrno>
#include <gtest/gtest.h>
#include <ostream>

// The ways the open book refuses a write that a person meets: a full disk, an input/output error,
// and a journal whose name its folder cannot hold (an older book with a very long id).
enum class Refusal { DiskFull, IoError, JournalNameTooLong };

inline const char* RefusalName(Refusal refusal)
{
    switch (refusal) {
    case Refusal::DiskFull: return "DiskFull";
    case Refusal::IoError: return "IoError";
    case Refusal::JournalNameTooLong: return "JournalNameTooLong";
    }
    return "?";
}

inline std::ostream& operator<<(std::ostream& out, Refusal refusal)
{
    return out << RefusalName(refusal);
}

// For INSTANTIATE_TEST_SUITE_P: the cases named.
inline std::string RefusalCaseName(const ::testing::TestParamInfo<Refusal>& info)
{
    return RefusalName(info.param);
}

inline const auto kAllRefusals = ::testing::Values(Refusal::DiskFull, Refusal::IoError, Refusal::JournalNameTooLong);

// What the person is told, word for word, about the book open in g_db.
inline QString RefusalText(Refusal refusal)
{
    const QString book = g_db.GetFilePath();
    switch (refusal) {
    case Refusal::DiskFull:
        return QStringLiteral("디스크 공간이 부족합니다.\n\n") + book;
    case Refusal::IoError:
        return QStringLiteral("가계부 파일을 읽거나 쓰는 중 오류가 발생했습니다.\n\n") + book;
    case Refusal::JournalNameTooLong:
        return QStringLiteral("파일 이름이 너무 길어 이 파일을 만들 수 없습니다.\n\n") + QFileInfo(book).canonicalFilePath()
            + QStringLiteral("-journal");
    }
    return QString();
}

// While it lives, the book in g_db refuses every write that way.
class RefusedWrites
{
public:
    explicit RefusedWrites(Refusal refusal)
    {
        if (refusal == Refusal::JournalNameTooLong) {
            // Once made, the journal of a book held exclusively stays: opened afresh, its next
            // write has to make it.
            g_db.Close();
            EXPECT_TRUE(g_db.Open());
        }
        m_previous = WriteFaults::SetHandler([refusal](WriteFaults::Op op, const QString& path, qint64) {
            switch (refusal) {
            case Refusal::DiskFull:
                return op == WriteFaults::Op::Write ? ENOSPC : 0;
            case Refusal::IoError:
                return op == WriteFaults::Op::Write ? EIO : 0;
            case Refusal::JournalNameTooLong:
                return op == WriteFaults::Op::Create && path.endsWith(QStringLiteral("-journal")) ? ENAMETOOLONG : 0;
            }
            return 0;
        });
    }
    ~RefusedWrites() { WriteFaults::SetHandler(std::move(m_previous)); }
    RefusedWrites(const RefusedWrites&) = delete;
    RefusedWrites& operator=(const RefusedWrites&) = delete;

private:
    WriteFaults::Handler m_previous;
};

// While it lives, the book in g_db runs statements but cannot keep the next change: the first
// write into the book file itself, made when a change is kept, fails with an input/output error
// (the undoing that follows, and later changes, are written).
class RefusedCommit
{
public:
    RefusedCommit()
    {
        m_previous = WriteFaults::SetHandler([book = g_db.GetFilePath(), refused = false](WriteFaults::Op op, const QString& path, qint64) mutable {
            if (refused || op != WriteFaults::Op::Write || path != book)
                return 0;
            refused = true;
            return EIO;
        });
    }
    ~RefusedCommit() { WriteFaults::SetHandler(std::move(m_previous)); }
    RefusedCommit(const RefusedCommit&) = delete;
    RefusedCommit& operator=(const RefusedCommit&) = delete;

private:
    WriteFaults::Handler m_previous;
};
