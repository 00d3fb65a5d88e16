#include "output/QvExcel.h"

#include "output/WorkbookCheck.h"
#include "platform/CheckedFile.h"
#include "platform/FileOps.h"
#include "platform/WriteFaults.h"

#include <QFile>
#include <QFileInfo>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>

namespace {
lxw_format* AlignedRight(lxw_workbook* workbook)
{
    lxw_format* format = workbook_add_format(workbook);
    format_set_align(format, LXW_ALIGN_RIGHT);
    format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
    return format;
}

// What a failed call of the library means for the user; error is the errno the call left, which
// the library keeps for its file operations.
QString WorkbookErrorText(int result, int error)
{
    switch (result) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("메모리가 부족합니다.");
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return FileErrorCause(error ? error : EIO);
    default:
        return QStringLiteral("통합 문서를 만드는 중 오류가 발생했습니다.");
    }
}

bool InSheet(int column, int row)
{
    return column >= 1 && column <= LXW_COL_MAX && row >= 1 && row <= LXW_ROW_MAX;
}
}

QvExcel::QvExcel() = default;

QvExcel::~QvExcel()
{
    Close();
}

bool QvExcel::Open(const QString& path)
{
    Close();
    m_sError.clear();
    m_moneyColumns.clear();
    // Beside the target, so that the only disk it needs is the target's.
    m_file = std::make_unique<CheckedFile>(path);
    if (!m_file->open(QIODevice::WriteOnly)) {
        m_sError = FileErrorCause(m_file->error());
        m_file.reset();
        return false;
    }
    m_folder = QFile::encodeName(QFileInfo(path).absolutePath());
    lxw_workbook_options options{};
    options.tmpdir = m_folder.data();
    // The file itself is written only at the close.
    m_workbook = workbook_new_opt(QFile::encodeName(m_file->temporaryPath()).constData(), &options);
    if (!m_workbook) {
        m_sError = WorkbookErrorText(LXW_ERROR_MEMORY_MALLOC_FAILED, 0);
        m_file.reset();
        return false;
    }
    m_sheet = workbook_add_worksheet(m_workbook, nullptr);
    m_text = workbook_add_format(m_workbook);
    format_set_num_format(m_text, "@");
    m_moneyText = AlignedRight(m_workbook);
    format_set_num_format(m_moneyText, "@");
    m_moneyColumn = AlignedRight(m_workbook);
    if (!m_sheet) {
        m_sError = WorkbookErrorText(LXW_ERROR_MEMORY_MALLOC_FAILED, 0);
        return false;
    }
    return true;
}

void QvExcel::Check(int error)
{
    if (error != LXW_NO_ERROR && m_sError.isEmpty())
        m_sError = WorkbookErrorText(error, 0);
}

bool QvExcel::IsMoneyColumn(int column) const
{
    return m_moneyColumns.contains(column);
}

lxw_format* QvExcel::MoneyFormat(int decimals)
{
    decimals = std::max(decimals, 0);
    lxw_format* format = m_money.value(decimals);
    if (!format) {
        format = AlignedRight(m_workbook);
        const QByteArray code = decimals > 0 ? "#,##0." + QByteArray(decimals, '0') + "_ " : QByteArray("#,##0_ ");
        format_set_num_format(format, code.constData());
        m_money.insert(decimals, format);
    }
    return format;
}

void QvExcel::SetText(int column, int row, const QString& text)
{
    if (!m_sheet || !InSheet(column, row)) {
        Check(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
        return;
    }
    Check(worksheet_write_string(m_sheet, static_cast<lxw_row_t>(row - 1), static_cast<lxw_col_t>(column - 1), text.toUtf8().constData(),
                                 IsMoneyColumn(column) ? m_moneyText : m_text));
}

void QvExcel::SetMoney(int column, int row, double value, int decimals)
{
    if (!m_sheet || !InSheet(column, row)) {
        Check(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
        return;
    }
    Check(worksheet_write_number(m_sheet, static_cast<lxw_row_t>(row - 1), static_cast<lxw_col_t>(column - 1), value, MoneyFormat(decimals)));
}

void QvExcel::SetColumnWidth(int column, int width, bool money)
{
    if (!m_sheet || !InSheet(column, 1)) {
        Check(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
        return;
    }
    const auto col = static_cast<lxw_col_t>(column - 1);
    if (money && !IsMoneyColumn(column))
        m_moneyColumns.append(column);
    Check(worksheet_set_column(m_sheet, col, col, width, money ? m_moneyColumn : nullptr));
}

bool QvExcel::Close()
{
    if (!m_workbook) {
        m_file.reset();
        return m_sError.isEmpty();
    }
    errno = 0;
    const lxw_error closed = workbook_close(m_workbook);
    const int closeError = errno;
    m_workbook = nullptr;
    m_sheet = nullptr;
    m_text = m_moneyText = m_moneyColumn = nullptr;
    m_money.clear();
    if (closed != LXW_NO_ERROR && m_sError.isEmpty())
        m_sError = WorkbookErrorText(closed, closeError);
    const QString written = m_file->temporaryPath();
    if (m_sError.isEmpty()) {
        // The library writes the file itself: its bytes pass the write seam as one write.
        if (const int fault = WriteFaults::Ask(WriteFaults::Op::Write, written, FileOps::FileSize(written)))
            m_sError = FileErrorCause(fault);
        // The library does not see a write of its own temporary files fail on a full disk, and
        // then packs what it reads back of them, cut short: only a workbook that reads back whole
        // counts.
        else if (!WorkbookReadsBack(written))
            m_sError = FileErrorCause(EIO);
        else if (!m_file->commit())
            m_sError = FileErrorCause(m_file->error());
    }
    // Without commit the temporary file goes.
    m_file.reset();
    return m_sError.isEmpty();
}
