/*
 * Writes rows of cells as tab-separated text into a file the user picks. The calls come in the
 * order Open, then AddCell for a row's cells and EndRow to finish the row, then Close. Cells
 * gather in m_sLine until EndRow hands the line to Write; a failed write is only remembered, and
 * Close decides whether the file is committed or the failure is shown.
 */
#include "output/CListExport.h"

#include "output/rules/PrintRules.h"
#include "platform/CheckedFile.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"
#include "platform/Shell.h"
#include "store/DataHelpers.h"

#include <QDir>
#include <QUrl>

void OpenExportedFile(const QString& path)
{
    if (!Shell::OpenUrl(QUrl::fromLocalFile(path)))
        ShowMessage(QStringLiteral("파일을 저장했지만 열 프로그램을 찾지 못했습니다.\n%1").arg(QDir::toNativeSeparators(path)), Mb::Ok | Mb::IconInformation);
}

CListExport::CListExport() = default;

// Acts only when a file is still open because Close has not run: the unfinished file is given up
// instead of stored.
CListExport::~CListExport()
{
    if (m_file)
        m_file->cancelWriting();
}

QString TextExportCell(const QString& text, bool amount)
{
    // A tab or line break would start a new cell or row.
    QString cell = text;
    for (QChar& c : cell) {
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    }
    // A spreadsheet opening the file would run such a cell as a formula; a number (a share such
    // as "-1.8%", a signed amount) can run nothing and stays as it is.
    static const QString formulaStarts = QStringLiteral("=+-@");
    if (!amount && !cell.isEmpty() && formulaStarts.contains(cell[0]) && !IsAmountText(cell))
        cell.prepend(QLatin1Char('\''));
    return cell;
}

// The column and row numbers are ignored, so cells must be added from left to right. Right
// alignment marks an amount for TextExportCell.
void CListExport::AddCell(int, int, const QString& text, bool alignRight)
{
    m_sLine += TextExportCell(text, alignRight);
    m_sLine += QLatin1Char('\t');
}

bool CListExport::Open(const QString& defaultExtension)
{
    FileDialogs::Request request;
    request.mode = FileDialogs::Mode::Save;
    request.caption = QStringLiteral("다른 이름으로 저장");
    request.start = QDir::homePath();
    request.defaultSuffix = defaultExtension;
    const QString path = FileDialogs::Choose(request);
    if (path.isEmpty())
        return false;
    m_sPath = path;
    m_file = std::make_unique<CheckedFile>(path);
    if (!m_file->open(QIODevice::WriteOnly)) {
        ShowMessage(m_file->errorText(), Mb::Ok | Mb::IconError);
        // Without m_file, Write drops its text and Close returns false with no second message.
        m_file.reset();
        return false;
    }
    return true;
}

void CListExport::Write(const QString& text)
{
    if (m_file && !WriteLine(*m_file, text, false))
        m_bWriteFailed = true;
}

bool CListExport::Close()
{
    if (!m_file)
        return false;
    const bool stored = !m_bWriteFailed && m_file->commit();
    const QString failure = m_file->errorText();
    // The error text is read before this releases the file, and the file is released before
    // another program opens it.
    m_file.reset();
    if (!stored) {
        ShowMessage(failure, Mb::Ok | Mb::IconError);
        return false;
    }
    OpenExportedFile(m_sPath);
    return true;
}

void CListExport::EndRow()
{
    Write(m_sLine + QLatin1Char('\n'));
    m_sLine.clear();
}

void CListExport::BeginTable() {}

void CListExport::EndTable() {}
