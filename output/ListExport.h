#pragma once
#include <QDateTime>
#include <QMap>
#include <QString>
#include <functional>

class IListControl;

// The export command of the list pages. The list goes into a new workbook in the folder
// "Export" of the home folder, which the desktop's program then opens; a workbook that cannot be
// written is reported with its cause. With Ctrl held the user chooses between an HTML table and
// tab-separated text and where to save it. Keys of moneyColumns (may be null) are the amount
// columns (0-based); the key -1 makes them wide. True when the export was written.
bool ExportListCtrl(const IListControl* list, const QString& title, const QMap<int, int>* moneyColumns = nullptr);

// The list as a workbook: the title in A1, the column titles in row 3, the rows from row 4;
// amounts as numbers. False with the cause when it was not written.
bool WriteListWorkbook(const IListControl& list, const QString& title, const QMap<int, int>* moneyColumns, const QString& path, QString* error);

// The name a workbook gets, without extension: the title with what cannot stand in a file name
// replaced, then the date and time.
QString ExportFileStem(const QString& title, const QDateTime& moment);
// Creates "<stem>.xlsx" in the folder, or "<stem> (2).xlsx" and so on when that is taken; never
// opens an existing file. The path, or an empty text with the cause.
QString CreateExportFile(const QString& folder, const QString& stem, QString* error);

// Tests: whether Ctrl counts as held; an empty query asks the keyboard again.
void SetControlKeyQuery(std::function<bool()> query);
