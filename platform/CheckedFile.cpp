/*
 * Stores a file by filling a temporary one beside it and renaming that over the target once its
 * data is on the disk. The order is open, writes, finish, commit; commit calls finish itself when
 * the caller has not. The first failure stays in m_error and stops later writes and the commit,
 * and close or the destructor without a commit removes the temporary file. CopyFileChecked follows
 * the same path, with a comparison between finish and commit. At each WriteFaults::Ask a result
 * other than 0 is taken as the errno of that step, which is then not carried out.
 */
#include "platform/CheckedFile.h"

#include "platform/FileOps.h"
#include "platform/LeftoverFiles.h"
#include "platform/WriteFaults.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr qint64 kChunk = qint64(1) << 16;

// Reads up to size bytes, going on after a short read; -1 on error (errno set).
qint64 ReadFully(int fd, char* data, qint64 size)
{
    // A result below size means the end of the file, not a short read. CompareFiles relies on this
    // to keep both files in step: 100000 bytes arrive as 65536, 34464 and then 0.
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, data + done, static_cast<size_t>(size - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

// Owns a read-only descriptor, -1 when the open failed. Copying is barred because two owners would
// close the same number twice.
class Fd
{
public:
    explicit Fd(const QString& path) : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC)) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// 0 when both files hold the same bytes, else an errno (EIO for a difference).
int CompareFiles(const QString& a, const QString& b)
{
    Fd left(a);
    Fd right(b);
    if (left.get() < 0 || right.get() < 0)
        return errno ? errno : EIO;
    QByteArray x(kChunk, Qt::Uninitialized);
    QByteArray y(kChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 n = ReadFully(left.get(), x.data(), kChunk);
        const qint64 m = ReadFully(right.get(), y.data(), kChunk);
        if (n < 0 || m < 0)
            return errno ? errno : EIO;
        // The lengths are compared first, so memcmp looks only at bytes that both reads filled.
        if (n != m || std::memcmp(x.constData(), y.constData(), static_cast<size_t>(n)) != 0)
            return EIO;
        if (n == 0)
            return 0;
    }
}
}

CheckedFile::CheckedFile(const QString& path, QObject* parent) : QIODevice(parent), m_path(path) {}

CheckedFile::~CheckedFile()
{
    // After a commit this removes nothing, as the descriptor and the temporary name are already
    // cleared.
    cancelWriting();
}

bool CheckedFile::open(OpenMode mode)
{
    // A second open is refused because it would overwrite the descriptor and name of the temporary
    // file in progress.
    if (isOpen() || !(mode & WriteOnly) || (mode & (ReadOnly | Append))) {
        setErrorString(QStringLiteral("CheckedFile opens for writing only"));
        return false;
    }
    m_error = 0;
    m_finished = false;
    m_committed = false;
    // What could not be replaced is refused before anything is written.
    const QFileInfo target(m_path);
    if (target.isDir())
        return Fail(EISDIR);
    // A rename needs write permission on the folder, not on the file it replaces, so a read-only
    // target would be replaced without this test.
    if (target.exists() && !target.isWritable())
        return Fail(EACCES);
    // Beside the target under its name, the process id and six random letters, or a short hidden
    // name where that would pass the longest name a folder holds. The process id tells what a
    // killed process left from a file still being written.
    const QByteArray pid = LeftoverFiles::PidText().toLatin1();
    const QByteArray suffix = ".pw-" + pid + "-XXXXXX";
    QByteArray pattern = QFile::encodeName(m_path) + suffix;
    // The limit counts encoded bytes, not characters. With a four-digit process id the suffix
    // takes 15 bytes, so where NAME_MAX is 255 a name of 240 bytes still fits and one of 241 gets
    // the hidden form.
    if (QFile::encodeName(target.fileName()).size() + suffix.size() > NAME_MAX)
        pattern = QFile::encodeName(target.absolutePath()) + '/' + suffix;
    if (const int fault = WriteFaults::Ask(WriteFaults::Op::Create, m_path, 0))
        return Fail(fault);
    // mkostemp makes the file with mode 0600.
    m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (m_fd < 0)
        return Fail(errno);
    // mkostemp has put the real letters in place of the X's in pattern. RemoveTemporary needs this
    // name to delete the file.
    m_temp = QFile::decodeName(pattern);
    // Unbuffered makes a write reach writeData at once, so the caller sees its failure in that
    // call's result.
    return QIODevice::open(mode | Unbuffered);
}

qint64 CheckedFile::readData(char*, qint64)
{
    return -1;
}

qint64 CheckedFile::writeData(const char* data, qint64 size)
{
    if (m_fd < 0 || m_error)
        return -1;
    qint64 done = 0;
    while (done < size) {
        // 150000 bytes go out as 65536, 65536 and 18928. A write that takes less than its piece is
        // continued from where it stopped.
        const qint64 piece = std::min(size - done, kChunk);
        if (const int fault = WriteFaults::Ask(WriteFaults::Op::Write, m_temp, piece)) {
            Fail(fault);
            return -1;
        }
        const ssize_t n = ::write(m_fd, data + done, static_cast<size_t>(piece));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
            return -1;
        }
        done += n;
    }
    return done;
}

bool CheckedFile::finish()
{
    // CopyFileChecked calls finish before commit does, so a repeated call gives the first result
    // again.
    if (m_finished)
        return m_error == 0;
    if (m_fd < 0 || m_error)
        return false;
    m_finished = true;
    if (const int fault = WriteFaults::Ask(WriteFaults::Op::Sync, m_temp, 0))
        return Fail(fault);
    if (::fsync(m_fd) != 0)
        return Fail(errno);
    const int fd = m_fd;
    // Cleared before the close, so that RemoveTemporary cannot close the number again after a
    // failure, when it may already belong to another file.
    m_fd = -1;
    // A delayed write error may first show at the close.
    if (::close(fd) != 0)
        return Fail(errno);
    return true;
}

bool CheckedFile::commit(bool replace)
{
    if (!isOpen() || m_committed)
        return false;
    // The rename is tried only after finish succeeds, so the target name never points to data that
    // has not been flushed.
    const bool done = finish()
        && (replace ? FileOps::ReplaceFile(m_temp, m_path, &m_error) : FileOps::RenameNoReplace(m_temp, m_path, &m_error));
    if (!done) {
        // Records the error text, and turns a failure that left no errno into EIO.
        Fail(m_error);
        cancelWriting();
        return false;
    }
    m_committed = true;
    m_temp.clear();
    // The base class's close is called because this class's own one cancels the writing.
    QIODevice::close();
    return true;
}

void CheckedFile::cancelWriting()
{
    RemoveTemporary();
    if (isOpen())
        QIODevice::close();
}

void CheckedFile::close()
{
    cancelWriting();
}

QString CheckedFile::errorText() const
{
    return m_error ? FileNotStoredText(m_path, FileErrorCause(m_error)) : QString();
}

bool CheckedFile::Fail(int error)
{
    // Later errors do not replace the first, which is the cause the user is told.
    if (!m_error)
        m_error = error ? error : EIO;
    setErrorString(QString::fromLocal8Bit(std::strerror(m_error)));
    return false;
}

void CheckedFile::RemoveTemporary()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.isEmpty()) {
        ::unlink(QFile::encodeName(m_temp).constData());
        m_temp.clear();
    }
}

bool CopyFileChecked(const QString& source, const QString& target, bool replace, int* error, QString* errorPath)
{
    const auto fail = [&](int value, const QString& path) {
        if (error)
            *error = value ? value : EIO;
        if (errorPath)
            *errorPath = path;
        return false;
    };
    // Spares a useless copy. The commit checks again, for a target that appears in the meantime.
    if (!replace && QFileInfo::exists(target))
        return fail(EEXIST, target);
    Fd in(source);
    if (in.get() < 0)
        return fail(errno, source);
    // Each failing return below leaves this object uncommitted, so its destructor deletes the
    // partial copy.
    CheckedFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return fail(out.error(), target);
    QByteArray buffer(kChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 n = ReadFully(in.get(), buffer.data(), kChunk);
        if (n < 0)
            return fail(errno, source);
        if (n == 0)
            break;
        if (out.write(buffer.constData(), n) != n)
            return fail(out.error(), target);
    }
    // Closes the temporary file but keeps it under its own name, so it can be read back before the
    // target changes.
    if (!out.finish())
        return fail(out.error(), target);
    // The copy counts only when it reads back as its source.
    if (const int difference = CompareFiles(source, out.temporaryPath()))
        return fail(difference, target);
    if (!out.commit(replace))
        return fail(out.error(), target);
    return true;
}

void RemoveCheckedFileLeftovers(const QString& folder)
{
    // Matches the names open makes, the short hidden ones included since the part before ".pw-"
    // may be empty. The group captures the process id, as 4321 in "book.db.pw-4321-Ab3dE9".
    static const QRegularExpression temporary(QStringLiteral("^.*\\.pw-([0-9]+)-[A-Za-z0-9]{6}$"));
    LeftoverFiles::RemoveDead(folder, temporary);
}
