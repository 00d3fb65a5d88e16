#include "platform/FileOps.h"

#include "platform/WriteFaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
bool Failed(int* error, int value)
{
    if (error)
        *error = value;
    return false;
}

// Without the kernel's own no-replace rename (some file systems lack it) a hard link does the
// same: it fails when the target exists.
int RenameExclusive(const QByteArray& from, const QByteArray& to)
{
#ifdef SYS_renameat2
    constexpr unsigned kNoReplace = 1; // RENAME_NOREPLACE
    if (syscall(SYS_renameat2, AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), kNoReplace) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
#endif
    if (::link(from.constData(), to.constData()) != 0)
        return errno;
    ::unlink(from.constData());
    return 0;
}
}

namespace FileOps {
bool CreatePrivateFile(const QString& path, int* error)
{
    if (const int fault = WriteFaults::Ask(WriteFaults::Op::Create, path, 0))
        return Failed(error, fault);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return Failed(error, errno);
    // The mode is asked for explicitly: a umask never widens it, but it may narrow it further.
    if (::close(fd) != 0)
        return Failed(error, errno);
    return true;
}

bool MakePrivateFolder(const QString& path)
{
    QDir dir(path);
    if (dir.exists())
        return true;
    if (!QDir().mkpath(path))
        return false;
    return ::chmod(QFile::encodeName(path).constData(), 0700) == 0;
}

bool SyncFile(const QString& path, int* error)
{
    if (const int fault = WriteFaults::Ask(WriteFaults::Op::Sync, path, 0))
        return Failed(error, fault);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Failed(error, errno);
    const bool synced = ::fsync(fd) == 0;
    const int saved = errno;
    ::close(fd);
    return synced || Failed(error, saved);
}

bool SyncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Some file systems cannot sync a folder; the rename itself has happened all the same.
    ::fsync(fd);
    ::close(fd);
    return true;
}

bool ReplaceFile(const QString& from, const QString& to, int* error)
{
    if (const int fault = WriteFaults::Ask(WriteFaults::Op::Rename, to, 0))
        return Failed(error, fault);
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return Failed(error, errno);
    SyncFolder(QFileInfo(to).absolutePath());
    return true;
}

bool RenameNoReplace(const QString& from, const QString& to, int* error)
{
    if (const int fault = WriteFaults::Ask(WriteFaults::Op::Rename, to, 0))
        return Failed(error, fault);
    if (const int failure = RenameExclusive(QFile::encodeName(from), QFile::encodeName(to)))
        return Failed(error, failure);
    SyncFolder(QFileInfo(to).absolutePath());
    return true;
}

qint64 FileSize(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return static_cast<qint64>(info.st_size);
}
}

QString DiskFullText(const QString& path)
{
    return QStringLiteral("디스크 공간이 부족합니다.\n\n") + QDir::toNativeSeparators(path);
}

QString ReadOnlyText(const QString& path)
{
    return QStringLiteral("가계부 파일에 쓸 수 없습니다(읽기 전용).\n\n") + QDir::toNativeSeparators(path);
}

QString IoErrorText(const QString& path)
{
    return QStringLiteral("가계부 파일을 읽거나 쓰는 중 오류가 발생했습니다.\n\n") + QDir::toNativeSeparators(path);
}

QString FileErrorText(int error, const QString& path)
{
    switch (error) {
    case 0:
        return QString();
    case ENOSPC:
    case EDQUOT:
        return DiskFullText(path);
    case EROFS:
    case EACCES:
    case EPERM:
        return ReadOnlyText(path);
    default:
        return IoErrorText(path);
    }
}

QString FileErrorCause(int error)
{
    switch (error) {
    case 0:
        return QString();
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("디스크 공간이 부족합니다.");
    case EROFS:
    case EACCES:
    case EPERM:
        return QStringLiteral("파일에 쓸 권한이 없습니다(읽기 전용).");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("폴더가 없습니다.");
    case EISDIR:
        return QStringLiteral("같은 이름의 폴더가 있습니다.");
    case EEXIST:
        return QStringLiteral("같은 이름의 파일이 있습니다.");
    case ENAMETOOLONG:
        return QStringLiteral("파일 이름이 너무 깁니다.");
    default:
        return QStringLiteral("파일을 쓰는 중 입출력 오류가 발생했습니다.");
    }
}

QString FileNotStoredText(const QString& path, const QString& cause)
{
    return QStringLiteral("다음 파일을 저장하지 못했습니다.\n%1\n\n%2").arg(QDir::toNativeSeparators(path), cause);
}
