#include "store/BackupDB.h"

#include "platform/AppPaths.h"
#include "platform/CheckedFile.h"
#include "platform/Clock.h"
#include "platform/COption.h"
#include "platform/FileOps.h"
#include "platform/MessageBox.h"
#include "store/BookErrors.h"
#include "store/CADODatabase.h"
#include "store/UserDB.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <fcntl.h>
#include <unistd.h>

namespace {
const QLatin1StringView kBackupFolder("BackupDB");
// How the last exit backup ended: "ok", or "failed" and the reason, in a record of fixed size.
constexpr qsizetype kStatusSize = 4096;

QString StatusPath()
{
    return GetAppPath(QStringLiteral("exit-backup.status"));
}

bool SameFile(const QString& a, const QString& b)
{
    const QString x = QFileInfo(a).canonicalFilePath();
    return !x.isEmpty() && x == QFileInfo(b).canonicalFilePath();
}

// False when the outcome could not be written anywhere.
bool RecordExitBackup(const QString& failure)
{
    QByteArray record = failure.isEmpty() ? QByteArray("ok\n") : QByteArray("failed\n") + failure.toUtf8();
    record.truncate(kStatusSize);
    record.append(QByteArray(kStatusSize - record.size(), '\0'));
    const QByteArray path = QFile::encodeName(StatusPath());
    // Rewritten in place: blocks the file already has need no free space, so the note of a
    // backup that failed on a full disk still gets written.
    const int fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
        const bool written = ::pwrite(fd, record.constData(), static_cast<size_t>(record.size()), 0) == record.size()
            && ::fsync(fd) == 0;
        ::close(fd);
        if (written)
            return true;
    }
    CheckedFile file(StatusPath());
    return file.open(QIODevice::WriteOnly) && file.write(record) == record.size() && file.commit();
}

// The outcome goes to the next start; a failure that cannot wait for it (its note could not be
// written, say on a full disk of a new home without a status yet) is told now.
void ConcludeExitBackup(const QString& failure)
{
    if (!RecordExitBackup(failure) && !failure.isEmpty())
        ShowMessage(QStringLiteral("가계부를 백업하지 못했습니다.\n\n") + failure);
}
}

bool BackupUserDB()
{
    if (!g_optBackupMDB.IsOn())
        return false;
    const QString book = g_sUser.isEmpty() ? QString() : UserDBPath(g_sUser);
    // Only a book that passes the check may replace a copy or push an older one out. It is read
    // afresh from the disk for that, not from what the open connection holds in memory.
    const bool checked = !book.isEmpty() && g_db.IsOpen() && SameFile(g_db.GetFilePath(), book);
    QString damage;
    if (checked) {
        g_db.Close();
        if (!g_db.Open() || !g_db.CheckStructure()) {
            damage = BookFailureCause(g_db);
            if (damage.isEmpty())
                damage = DamagedBookText(book);
        }
    }
    // The book is held exclusively while open.
    g_db.Close();
    const QString folder = GetAppPath(kBackupFolder);
    FileOps::MakePrivateFolder(folder);
    if (book.isEmpty())
        return true;
    if (!damage.isEmpty()) {
        ConcludeExitBackup(damage);
        return true;
    }
    QDir dir(folder);

    // Only this user's copies: "kim_20080305.mdb" belongs to kim, "kim_x_20080305.mdb" does not;
    // ".kim_20080305.mdb" belongs to the user ".kim".
    const QRegularExpression own(QLatin1Char('^') + QRegularExpression::escape(g_sUser) + QStringLiteral("_[0-9]{8}\\.mdb$"));
    QStringList existing = dir.entryList(QDir::Files | QDir::Hidden).filter(own);

    const QDate today = Clock::Today();
    const QString target = dir.filePath(g_sUser + QString::asprintf("_%04d%02d%02d.mdb", today.year(), today.month(), today.day()));
    // A book that could not be checked never replaces the day's copy.
    if (!checked && QFileInfo::exists(target)) {
        ConcludeExitBackup(QString());
        return true;
    }
    QString failure;
    if (!CopyBookFile(book, target, true, &failure)) {
        ConcludeExitBackup(failure);
        return true;
    }
    if (checked && existing.size() >= 3) {
        // Year first with fixed widths: text order is date order. With today's copy three remain.
        existing.sort();
        for (qsizetype i = 0; i < existing.size() - 2; ++i)
            dir.remove(existing[i]);
    }
    ConcludeExitBackup(QString());
    return true;
}

QString TakeFailedExitBackup()
{
    QByteArray record;
    QFile file(StatusPath());
    if (file.open(QIODevice::ReadOnly)) {
        record = file.read(kStatusSize);
        file.close();
    }
    const QByteArray failed("failed\n");
    const bool failedLast = record.startsWith(failed);
    // A whole record in place (also in a new home) lets the exit note its outcome without free
    // space, so a backup that fails on a full disk can still be reported at the next start.
    if (failedLast || record.size() != kStatusSize)
        RecordExitBackup(QString());
    if (!failedLast)
        return QString();
    record.remove(0, failed.size());
    const qsizetype end = record.indexOf('\0');
    if (end >= 0)
        record.truncate(end);
    return QString::fromUtf8(record);
}

void ReportFailedExitBackup()
{
    const QString reason = TakeFailedExitBackup();
    if (!reason.isEmpty())
        ShowMessage(QStringLiteral("지난 종료 때 가계부를 백업하지 못했습니다.\n\n") + reason);
}
