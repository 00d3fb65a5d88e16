#include "platform/InstanceLock.h"

#include "platform/AppPaths.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <memory>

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

bool IsFirstInstance(const QString& name)
{
    if (Held())
        return true;
    auto lock = std::make_unique<QLockFile>(LockFolder() + QLatin1Char('/') + name + QStringLiteral(".lock"));
    lock->setStaleLockTime(0);
    // A lock left by a process that died is taken over by tryLock itself.
    if (!lock->tryLock(0))
        return false;
    Held() = std::move(lock);
    return true;
}

void ReleaseInstanceLock()
{
    Held().reset();
}
