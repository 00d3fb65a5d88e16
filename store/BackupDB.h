#pragma once

// The exit backup: copies the logged-in user's book to "BackupDB/<id>_YYYYMMDD.mdb" (one copy a
// day) and keeps that user's newest copies. False when the option "bBackupMDB" is off. Leaves
// g_db closed.
bool BackupUserDB();
