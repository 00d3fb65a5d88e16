#include "platform/InstanceLock.h"

#include "platform/AppPaths.h"
#include "platform/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <memory>
#include <sys/statvfs.h>

namespace {
std::unique_ptr<QLockFile>& Held()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
}

QString LockFolder()
{
    // Tests with their own home never share a lock.
    if (!qEnvironmentVariableIsEmpty("PENNYWELL_HOME"))
        return HomeFolder();
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}
}

namespace {
// Why a lock file could not be made: the lock reports no errno, the folder tells.
QString CauseOfFailedLock(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    struct statvfs info {};
    if (statvfs(folder.constData(), &info) == 0 && info.f_bavail == 0)
        return DiskFullText(path);
    return QStringLiteral("실행 잠금 파일을 만들 수 없습니다.\n\n") + QDir::toNativeSeparators(path);
}
}

bool IsFirstInstance(const QString& name, QString* failure)
{
    if (failure)
        failure->clear();
    if (Held())
        return true;
    const QString path = LockFolder() + QLatin1Char('/') + name + QStringLiteral(".lock");
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);
    // A lock left by a process that died is taken over by tryLock itself.
    if (lock->tryLock(0)) {
        Held() = std::move(lock);
        return true;
    }
    if (lock->error() == QLockFile::LockFailedError)
        return false;
    // Not another instance: the file could not be written.
    if (failure)
        *failure = CauseOfFailedLock(path);
    return true;
}

void ReleaseInstanceLock()
{
    Held().reset();
}
