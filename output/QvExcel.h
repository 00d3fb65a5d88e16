#pragma once
#include <QList>
#include <QMap>
#include <QString>
#include <memory>

class CheckedFile;

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// A new workbook with one sheet, written to a file when closed: built in a temporary file beside
// it (the library's own temporary files go to the same folder), read back whole and only then put
// in its place, so that the file is a proven workbook or not there. Cells get text or numbers
// only, never formulas. Amount columns are right-aligned and vertically centred, and so is every
// cell in them, since a cell's format replaces its column's. Columns and rows are 1-based.
class QvExcel
{
public:
    QvExcel();
    virtual ~QvExcel();
    QvExcel(const QvExcel&) = delete;
    QvExcel& operator=(const QvExcel&) = delete;

    bool Open(const QString& path);
    // Text with the text format "@".
    void SetText(int column, int row, const QString& text);
    // A number with the format "#,##0_ ", or "#,##0." with that many decimals and "_ ".
    void SetMoney(int column, int row, double value, int decimals);
    // Width in characters; an amount column is also aligned right and centred vertically.
    void SetColumnWidth(int column, int width, bool money);
    // Writes the file; false when a cell or the file could not be written (ErrorText says why, in
    // words for the user).
    bool Close();
    QString ErrorText() const { return m_sError; }

private:
    lxw_format* MoneyFormat(int decimals);
    bool IsMoneyColumn(int column) const;
    void Check(int error);

    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_text = nullptr;
    lxw_format* m_moneyText = nullptr;
    lxw_format* m_moneyColumn = nullptr;
    // By number of decimals.
    QMap<int, lxw_format*> m_money;
    QString m_sError;
    QList<int> m_moneyColumns;
    std::unique_ptr<CheckedFile> m_file;
    QByteArray m_folder;
};
