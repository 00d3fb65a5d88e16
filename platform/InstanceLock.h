#pragma once
#include <QString>

// True for the first process that asks with this name; the lock is held until the process ends.
bool IsFirstInstance(const QString& name);
// Gives the lock back (tests, and a clean end of the process).
void ReleaseInstanceLock();
