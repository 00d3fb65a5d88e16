#include "output/QvExcel.h"

#include "platform/CheckedFile.h"
#include "platform/FileOps.h"

#include <QTemporaryDir>
#include <xlsxwriter.h>

#include <algorithm>

namespace {
lxw_format* AlignedRight(lxw_workbook* workbook)
{
    lxw_format* format = workbook_add_format(workbook);
    format_set_align(format, LXW_ALIGN_RIGHT);
    format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
    return format;
}

QString WorkbookErrorText(int error)
{
    return error == LXW_ERROR_MEMORY_MALLOC_FAILED ? QStringLiteral("메모리가 부족합니다.") : QStringLiteral("통합 문서를 만드는 중 오류가 발생했습니다.");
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
    m_target = path;
    m_tempDir = std::make_unique<QTemporaryDir>();
    if (!m_tempDir->isValid()) {
        m_sError = QStringLiteral("임시 폴더를 만들지 못했습니다.");
        return false;
    }
    m_workbook = workbook_new(m_tempDir->filePath(QStringLiteral("book.xlsx")).toUtf8().constData());
    if (!m_workbook) {
        m_sError = WorkbookErrorText(LXW_ERROR_CREATING_XLSX_FILE);
        return false;
    }
    m_sheet = workbook_add_worksheet(m_workbook, nullptr);
    m_text = workbook_add_format(m_workbook);
    format_set_num_format(m_text, "@");
    m_moneyText = AlignedRight(m_workbook);
    format_set_num_format(m_moneyText, "@");
    m_moneyColumn = AlignedRight(m_workbook);
    if (!m_sheet) {
        m_sError = WorkbookErrorText(LXW_ERROR_MEMORY_MALLOC_FAILED);
        return false;
    }
    return true;
}

void QvExcel::Check(int error)
{
    if (error != LXW_NO_ERROR && m_sError.isEmpty())
        m_sError = WorkbookErrorText(error);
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
        m_tempDir.reset();
        return m_sError.isEmpty();
    }
    Check(workbook_close(m_workbook));
    m_workbook = nullptr;
    m_sheet = nullptr;
    m_text = m_moneyText = m_moneyColumn = nullptr;
    m_money.clear();
    int error = 0;
    if (m_sError.isEmpty() && !CopyFileChecked(m_tempDir->filePath(QStringLiteral("book.xlsx")), m_target, true, &error))
        m_sError = FileErrorCause(error);
    m_tempDir.reset();
    return m_sError.isEmpty();
}
