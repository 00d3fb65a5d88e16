#pragma once
#include <QString>

// False only when another process holds the lock with this name; the lock is then held until the
// process ends. When the lock file cannot be made at all (a full disk, a folder without the right
// to write) the answer is true, since no other instance was seen, and *failure names the cause.
bool IsFirstInstance(const QString& name, QString* failure = nullptr);
// Gives the lock back (tests, and a clean end of the process).
void ReleaseInstanceLock();
