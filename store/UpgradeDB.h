#pragma once
#include <QString>

// Brings the open book (g_db) of the user up to the current schema: a copy of the file first
// ("Data/db_backup/<id>_<date>_<time>.mdb"), then one step per version. False when the version
// cannot be read, the copy cannot be made or a step fails; a book of a newer version is used
// unchanged after a notice. The book's write rules are brought up to date as well. *reported is
// set when the user has been told why already (the copy could not be made).
bool UpgradeDB(const QString& id, bool* reported = nullptr);

// One version each. A step runs as one unit and writes its version last, so a failed step leaves
// the book at the version before it and the upgrade can run again.
bool UpgradeDBTo2();
bool UpgradeDBTo3();
bool UpgradeDBTo4();
bool UpgradeDBTo5();
bool UpgradeDBTo6();
bool UpgradeDBTo7();
bool UpgradeDBTo8();
bool UpgradeDBTo9();
bool UpgradeDBTo10();
bool UpgradeDBTo11();
// Each transaction keeps what its booking moved; rows booked before keep these columns empty.
bool UpgradeDBTo12();
