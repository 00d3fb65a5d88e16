/*
 * Wraps the system calls that create, sync and rename files, and turns their errno values into
 * messages for the user. The creating, file-syncing and renaming operations first ask WriteFaults,
 * and a non-zero answer is reported as the errno without touching the disk. A failure travels as a
 * plain errno through the error pointer, and the caller can hand it to the text functions at the
 * end. Those share one classification, FaultOf, so an errno has the same meaning in each message.
 */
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
// Always returns false, so a caller can store the errno and fail in one return statement; error
// may be null.
bool Failed(int* error, int value)
{
    if (error)
        *error = value;
    return false;
}

// Each missing folder from the top down, the last one with the mode given; 0 or the errno.
int MakeFolders(const QString& folder, mode_t mode)
{
    if (QFileInfo(folder).isDir())
        return 0;
    const QString parent = QFileInfo(folder).absolutePath();
    // The root is its own parent, which ends the recursion there. Parents get 0777 less the umask,
    // and only the last folder gets the caller's mode.
    if (parent != folder) {
        if (const int failure = MakeFolders(parent, 0777))
            return failure;
    }
    if (::mkdir(QFile::encodeName(folder).constData(), mode) == 0)
        return 0;
    // Saved at once, because the folder check below may change errno.
    const int failure = errno;
    // Made by someone else meanwhile.
    return failure == EEXIST && QFileInfo(folder).isDir() ? 0 : failure;
}

// Without the kernel's own no-replace rename (some file systems lack it) a hard link does the
// same: it fails when the target exists.
int RenameExclusive(const QByteArray& from, const QByteArray& to)
{
#ifdef SYS_renameat2
    constexpr unsigned kNoReplace = 1; // RENAME_NOREPLACE
    if (syscall(SYS_renameat2, AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), kNoReplace) == 0)
        return 0;
    // EINVAL and ENOSYS mean that the file system or the kernel lacks the flag, and only these
    // lead to the hard link. Other errors, such as EEXIST for an existing target, are final.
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
    // O_EXCL makes the check and the creation one step, so an existing file is never opened or
    // emptied.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return Failed(error, errno);
    // The mode is asked for explicitly: a umask never widens it, but it may narrow it further.
    if (::close(fd) != 0)
        return Failed(error, errno);
    return true;
}

bool MakePrivateFolder(const QString& path, int* error)
{
    // cleanPath drops a trailing slash; with it, absolutePath would name the folder itself as its
    // parent, and it would be made with the wider mode.
    const QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // A folder that already exists keeps the mode it has.
    if (QFileInfo(folder).isDir())
        return true;
    if (const int failure = MakeFolders(folder, 0700))
        return Failed(error, failure);
    // mkdir's mode is cut by the umask, so the exact 0700 is set afterwards.
    if (::chmod(QFile::encodeName(folder).constData(), 0700) != 0)
        return Failed(error, errno);
    return true;
}

bool SyncFile(const QString& path, int* error)
{
    if (const int fault = WriteFaults::Ask(WriteFaults::Op::Sync, path, 0))
        return Failed(error, fault);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Failed(error, errno);
    const bool synced = ::fsync(fd) == 0;
    // Taken before close, which may overwrite the errno of a failed fsync.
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
    // The fault is asked for the target's path, not the source's.
    if (const int fault = WriteFaults::Ask(WriteFaults::Op::Rename, to, 0))
        return Failed(error, fault);
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return Failed(error, errno);
    // Runs after the rename has taken effect, so its result does not change the answer: the new
    // file is already in place.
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

// Follows symbolic links, as stat does. An empty file gives 0, so test for -1 to detect failure.
qint64 FileSize(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return static_cast<qint64>(info.st_size);
}
}

namespace {
enum class FileFault { DiskFull, NoRight, NoFolder, FolderInTheWay, FileInTheWay, NameTooLong, Io };

// The one table from an errno to what it means for the user.
FileFault FaultOf(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return FileFault::DiskFull;
    case EROFS:
    case EACCES:
    case EPERM:
        return FileFault::NoRight;
    case ENOENT:
    case ENOTDIR:
        return FileFault::NoFolder;
    case EISDIR:
        return FileFault::FolderInTheWay;
    case EEXIST:
        return FileFault::FileInTheWay;
    case ENAMETOOLONG:
        return FileFault::NameTooLong;
    default:
        return FileFault::Io;
    }
}

// Joined by +, not by arg, so a percent sign in the path stays as it is.
QString WithPath(const QString& text, const QString& path)
{
    return text + QStringLiteral("\n\n") + QDir::toNativeSeparators(path);
}
}

QString DiskFullText(const QString& path)
{
    return WithPath(FileErrorCause(ENOSPC), path);
}

QString ReadOnlyText(const QString& path)
{
    return WithPath(QStringLiteral("가계부 파일에 쓸 수 없습니다(읽기 전용)."), path);
}

QString IoErrorText(const QString& path)
{
    return WithPath(QStringLiteral("가계부 파일을 읽거나 쓰는 중 오류가 발생했습니다."), path);
}

// Coarser than FileErrorCause: a missing folder or a file or folder in the way gets the general
// input/output text here, while ENOENT, for example, has a sentence of its own there.
QString FileErrorText(int error, const QString& path)
{
    if (error == 0)
        return QString();
    switch (FaultOf(error)) {
    case FileFault::DiskFull:
        return DiskFullText(path);
    case FileFault::NoRight:
        return ReadOnlyText(path);
    case FileFault::NameTooLong:
        // The path is the file whose name is too long: a journal or a copy beside the book.
        return WithPath(QStringLiteral("파일 이름이 너무 길어 이 파일을 만들 수 없습니다."), path);
    default:
        return IoErrorText(path);
    }
}

// If a journal beside the book fails with ENAMETOOLONG, the text shows the journal's path; with
// ENOSPC it shows the book's. The check for 0 comes first because FaultOf would class 0 as an
// input/output error.
QString FileErrorText(int error, const QString& path, const QString& failed)
{
    const bool ofTheName = error != 0 && FaultOf(error) == FileFault::NameTooLong;
    return FileErrorText(error, ofTheName && !failed.isEmpty() ? failed : path);
}

QString FileErrorCause(int error)
{
    if (error == 0)
        return QString();
    // Without a default branch, the compiler can warn when a new FileFault value is not handled
    // here.
    switch (FaultOf(error)) {
    case FileFault::DiskFull:
        return QStringLiteral("디스크 공간이 부족합니다.");
    case FileFault::NoRight:
        return QStringLiteral("파일에 쓸 권한이 없습니다(읽기 전용).");
    case FileFault::NoFolder:
        return QStringLiteral("폴더가 없습니다.");
    case FileFault::FolderInTheWay:
        return QStringLiteral("같은 이름의 폴더가 있습니다.");
    case FileFault::FileInTheWay:
        return QStringLiteral("같은 이름의 파일이 있습니다.");
    case FileFault::NameTooLong:
        return QStringLiteral("파일 이름이 너무 깁니다.");
    case FileFault::Io:
        break;
    }
    return QStringLiteral("파일을 쓰는 중 입출력 오류가 발생했습니다.");
}

// Both values go into one arg call, which replaces them in a single pass. With chained calls, a
// path containing "%2" would itself be filled with the cause.
QString FileNotStoredText(const QString& path, const QString& cause)
{
    return QStringLiteral("다음 파일을 저장하지 못했습니다.\n%1\n\n%2").arg(QDir::toNativeSeparators(path), cause);
}
