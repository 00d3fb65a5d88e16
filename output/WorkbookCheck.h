#pragma once
#include <QString>

// Whether the workbook file reads back whole: a zip archive whose every member inflates to the
// size and checksum its directory records, and whose XML members end as whole documents do.
bool WorkbookReadsBack(const QString& path);
