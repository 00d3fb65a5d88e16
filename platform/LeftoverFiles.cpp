/*
 * Clears a folder of files left by dead processes, judging each by the process id in its name.
 */
#include "platform/LeftoverFiles.h"

#include <QDir>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {
qint64 g_namePid = 0;
}

namespace LeftoverFiles {
QString PidText()
{
    return QString::number(g_namePid > 0 ? g_namePid : qint64(::getpid()));
}

void SetNamePid(qint64 pid)
{
    g_namePid = pid;
}

bool ProcessRuns(qint64 pid)
{
    // Signal 0 only tests for existence, and EPERM means the process exists under another user.
    // Ids of 0 or below would address process groups.
    return pid > 0 && pid != ::getpid() && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

void RemoveDead(const QString& folder, const QRegularExpression& pattern)
{
    QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch())
            continue;
        // Alternatives of the pattern that did not match leave empty captures, so the first filled
        // one counts.
        QString pid;
        for (int i = 1; i <= match.lastCapturedIndex() && pid.isEmpty(); ++i)
            pid = match.captured(i);
        if (!ProcessRuns(pid.toLongLong()))
            dir.remove(name);
    }
}
}
