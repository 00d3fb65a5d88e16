#pragma once
#include <QString>

// The exit backup: copies the logged-in user's book to "BackupDB/<id>_YYYYMMDD.mdb" (one copy a
// day) and keeps that user's newest copies. False when the option "bBackupMDB" is off. Leaves
// g_db closed. The book is checked while still open, so a damaged book never takes the place of
// a good copy; older copies go only after the new one reads back as the book. A failure shows
// nothing now (the desktop may be logging out) and is reported at the next start.
bool BackupUserDB();

// At start-up: when the last exit backup failed, says so with its reason (once).
void ReportFailedExitBackup();
// The reason the last exit backup failed, forgotten once read; empty when it did not fail.
QString TakeFailedExitBackup();
