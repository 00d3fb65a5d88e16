#pragma once
#include <QString>

// Where the program keeps its files. Everything "beside the program" lives in one home folder:
// PENNYWELL_HOME when set (tests, portable use), else the per-user data folder. The program's
// installed folder is only read (updater, help pages, calculator).
QString HomeFolder();
QString GetAppPath(const QString& name = QString());
QString ProgramFolder();
// Tests point the program folder at a folder of their own; an empty path restores it.
void SetProgramFolder(const QString& folder);
