#pragma once
#include <QString>
#include <memory>

class CheckedFile;

// A list written as tab-separated text: one line per row, every cell followed by a tab. The
// file is chosen in the save dialog, written in UTF-8 with CR LF line ends, stored whole or not
// at all, and opened with the desktop's program for it. Columns and rows are 1-based and unused
// by the file formats.
class CListExport
{
public:
    CListExport();
    virtual ~CListExport();
    CListExport(const CListExport&) = delete;
    CListExport& operator=(const CListExport&) = delete;

    virtual void AddCell(int column, int row, const QString& text, bool alignRight);
    // The save dialog, then the file; false when cancelled or when the file cannot be made (the
    // user is told which).
    virtual bool Open(const QString& defaultExtension);
    // Stores the file and opens it; false, with a message naming the file, when it was not stored.
    virtual bool Close();
    virtual void EndRow();
    virtual void BeginTable();
    virtual void EndTable();

    QString m_sPath;
    QString m_sLine;

protected:
    void Write(const QString& text);

private:
    std::unique_ptr<CheckedFile> m_file;
    bool m_bWriteFailed = false;
};

// A cell of the text export: tabs and line breaks become blanks, and a cell outside the amount
// columns that a spreadsheet would take for a formula gets a leading "'"; one that reads as a
// number (a sign, digits, separators, a decimal point, a "%") stays as it is.
QString TextExportCell(const QString& text, bool amount);
// Opens a stored export with the desktop's program; says where the file is when none can.
void OpenExportedFile(const QString& path);
