#pragma once
#include <QString>

class QRegularExpression;

// Files in progress carry the id of the process that writes them, so that what a killed process
// left behind can be told from a file that a running instance is still writing.
namespace LeftoverFiles {
// pid_max is at most 2^22: a process id has at most 7 digits.
inline constexpr int kMaxPidDigits = 7;

// The process id as written into names.
QString PidText();
// Tests: names carry this id in place of the process's own (0 restores it).
void SetNamePid(qint64 pid);
// Whether another process of that id runs (this process does not count: it has not begun to write).
bool ProcessRuns(qint64 pid);
// Removes the files in folder whose name matches pattern (anchored at both ends), the process id
// being its first capture that matched, when that process no longer runs.
void RemoveDead(const QString& folder, const QRegularExpression& pattern);
}
