/*
 * Gives a test a home folder whose free space it controls. The constructor tries to mount a tmpfs
 * there, and whether that worked decides how LeaveFree limits space: by a filler file on the real
 * disk, or by a byte budget kept in a write handler. Unfill undoes either one, and both LeaveFree
 * and the destructor run it first.
 */
#include "tests/support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {
constexpr qint64 kDiskSize = qint64(16) << 20;

// Once per process: a mount namespace of its own, so no mount of a test is seen outside it and
// every one goes when the process ends.
bool PrivateMounts()
{
    // PW_TEST_NO_MOUNT=1 tries the seam where mounting would work.
    static const bool ok = qEnvironmentVariableIsEmpty("PW_TEST_NO_MOUNT") && ::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0
        && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    // A new namespace copies the mounts with their propagation, so remounting the whole tree as
    // private is what keeps later mounts from reaching the parent.
    return ok;
}

QString FillerPath(const QString& home)
{
    return home + QStringLiteral("/.filler");
}
}

FullDisk::FullDisk() : m_previousHome(qEnvironmentVariable("PENNYWELL_HOME"))
{
    const QString base = m_previousHome.isEmpty() ? QDir::tempPath() : m_previousHome;
    m_home = base + QStringLiteral("/disk");
    QDir().mkpath(m_home);
    if (PrivateMounts()) {
        const QByteArray options = "size=" + QByteArray::number(kDiskSize) + ",mode=0700";
        m_real = ::mount("tmpfs", QFile::encodeName(m_home).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    qputenv("PENNYWELL_HOME", QFile::encodeName(m_home));
}

FullDisk::~FullDisk()
{
    // The filler path lies under the mount, so this comes before the unmount.
    Unfill();
    if (m_real)
        ::umount2(QFile::encodeName(m_home).constData(), MNT_DETACH);
    qputenv("PENNYWELL_HOME", QFile::encodeName(m_previousHome));
    if (m_temp && m_previousTemp.isNull())
        qunsetenv("TMPDIR");
    else if (m_temp)
        qputenv("TMPDIR", m_previousTemp);
}

void FullDisk::ServeAsTemporaryFolder()
{
    // Null when it was not set.
    if (!m_temp)
        m_previousTemp = qEnvironmentVariableIsSet("TMPDIR") ? qgetenv("TMPDIR") : QByteArray();
    // The flag keeps a second call from saving the disk's own path as the previous TMPDIR.
    m_temp = true;
    qputenv("TMPDIR", QFile::encodeName(m_home));
    qputenv("PENNYWELL_HOME", QFile::encodeName(m_previousHome));
}

void FullDisk::LeaveFree(qint64 bytes)
{
    // Without this a second call in seam mode would save this object's own handler as the previous
    // one.
    Unfill();
    if (!m_real) {
        m_budget = bytes;
        m_written = 0;
        m_previousHandler = WriteFaults::SetHandler([this](WriteFaults::Op op, const QString& path, qint64 size) {
            // The slash keeps siblings such as "disk2" out of the budget.
            if (op != WriteFaults::Op::Write || !path.startsWith(m_home + QLatin1Char('/')))
                return 0;
            // A refused write costs nothing: with 100 free and 80 written, 30 fails but 20 still
            // passes.
            if (m_written + size > m_budget)
                return ENOSPC;
            m_written += size;
            return 0;
        });
        return;
    }
    // Write until nothing fits, then give the bytes back.
    const QByteArray path = QFile::encodeName(FillerPath(m_home));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const QByteArray block(1 << 16, 'x');
    qint64 size = 0;
    // A write that fails halves the piece, from 65536 down to 1, so the loop ends when not even
    // one byte fits.
    for (qint64 piece = block.size(); piece > 0;) {
        const ssize_t n = ::write(fd, block.constData(), static_cast<size_t>(piece));
        if (n > 0)
            size += n;
        else
            piece /= 2;
    }
    // With 16777216 bytes written and 8192 to leave, the filler is cut to 16769024.
    if (::ftruncate(fd, size > bytes ? size - bytes : 0) != 0)
        ::unlink(path.constData());
    ::close(fd);
}

void FullDisk::Unfill()
{
    // A budget of -1 means no handler is installed, so repeated calls leave the handler alone.
    if (m_budget >= 0) {
        WriteFaults::SetHandler(std::move(m_previousHandler));
        m_previousHandler = {};
        m_budget = -1;
    }
    if (m_real)
        QFile::remove(FillerPath(m_home));
}
