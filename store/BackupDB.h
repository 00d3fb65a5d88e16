#pragma once
#include <QString>

// The exit backup: copies the logged-in user's book to "BackupDB/<id>_YYYYMMDD.mdb" (one copy a
// day) and keeps that user's newest copies. False when the option "bBackupMDB" is off. Leaves
// g_db closed. The book is checked while still open, so a damaged book never takes the place of
// a good copy; older copies go only after the new one reads back as the book. A failure is
// noted for the next start and shows nothing now (the desktop may be logging out); one that
// cannot be noted is shown now, so it is always told.
bool BackupUserDB();

// At start-up: when the last exit backup failed, says so with its reason (once).
void ReportFailedExitBackup();
// The reason the last exit backup failed, forgotten once read; empty when it did not fail. Leaves
// a whole status record in place for the next exit to note its outcome in, even on a full disk.
QString TakeFailedExitBackup();
