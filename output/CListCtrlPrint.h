#pragma once
#include "output/CPdfText.h"
#include "output/CPrinterJob.h"
#include "output/rules/ListPrintSettings.h"

#include <QFont>
#include <QList>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>

class CPdfGlyphs;
class IListControl;
class QFontMetrics;
class QWidget;

// A report list printed as a ruled table: on every page a header block (the header text on the
// left, the page text on the right), the column titles, the rows with empty ruled slots filling
// the last page, a closing line and the footer. The screen's column widths are scaled to the
// paper. The job takes the list's columns and texts when it is made, so that a preview and the
// print started from it show the same list.
class CListCtrlPrint : public CPrinterJob
{
public:
    // A null title prints the stored header text.
    explicit CListCtrlPrint(const IListControl* list, const QString& title = QString());

    bool OnPreparePrinting(CPrintInfo& info, bool preview, bool setup) override;
    void OnBeginPrinting(QPaintDevice& device, CPrintInfo& info) override;
    void OnPrint(QPainter& painter, CPrintInfo& info) override;
    void OnEndPrinting(CPrintInfo& info) override;

    // The margins, fonts and texts the job prints with; pageHead is the header text.
    const ListPrintSettings& Values() const { return m_values; }
    void SetValues(const ListPrintSettings& values) { m_values = values; }
    // As measured for the last run or preview.
    int RowsPerPage() const { return m_plan.rowsPerPage; }
    int PageCount() const { return m_plan.pageCount; }

private:
    struct Column {
        QString title;
        int width = 0;
        int format = 0;
    };

    QString PageText(int page) const;
    QString HeaderText(int page) const;
    QString FooterText(int page) const;
    PageBlocks MeasureBlocks(const QPaintDevice& device, int page, int pages) const;
    // Laid out for the PDF page in the list font at a smaller size.
    CPdfText& PdfListText(const QFont& font);
    int PageTextWidth(const QPaintDevice& device, const QString& text) const;
    // The gap kept between a cell's text and the rules beside it.
    int CellInset() const;
    // What each column's texts need in the smallest font: its dates and amounts and a number
    // column's title whole, the first characters of the other texts.
    QList<ColumnNeeds> ColumnNeedsFor(const QFont& smallest, const QPaintDevice& device) const;
    // Without glyphs through Qt's text calls, else into the glyphs of the PDF page.
    void DrawCell(QPainter& painter, CPdfGlyphs* glyphs, const QFontMetrics& metrics, const QRect& cell, int format, const QString& text, bool top);
    static void DrawBox(QPainter& painter, CPdfGlyphs* glyphs, std::optional<CPdfText>& pdf, const QRect& rect, int flags, const QString& text);

    QList<Column> m_columns;
    QList<QStringList> m_rows;
    ListPrintSettings m_values;
    QString m_strDate;
    QString m_strTime;

    // Measured for the device of a run.
    QFont m_fontList;
    QFont m_fontHeader;
    QFont m_fontFooter;
    int m_nDpi = 600;
    int m_nRowHeight = 0;
    QList<int> m_nColPos;
    QRect m_rcWork;
    ListPagePlan m_plan;
    // What keeps the run from printing (no area inside the margins, no room for a row); empty when
    // nothing does.
    QString m_strRefusal;
    // The texts of the run laid out for Qt's PDF writer.
    std::optional<CPdfText> m_pdfList;
    std::optional<CPdfText> m_pdfHeader;
    std::optional<CPdfText> m_pdfFooter;
    // By tenths of a point.
    std::map<int, std::unique_ptr<CPdfText>> m_pdfSmaller;
    const QPaintDevice* m_pDevice = nullptr;
};

// A printed cell's text never loses a character unseen: when it is wider than the cell it is
// drawn in a smaller size of its font, down to kSmallestCellFont of it, and only where it does
// not fit even then, at that size, cut short with "…". Where the page has the room, the columns
// are made wide enough at that size for the first four characters of their names, then for the
// titles of the columns of dates and amounts, then for as many of those dates and amounts as fit,
// so that the rest of a name is cut first.
constexpr double kSmallestCellFont = 0.6;
struct PrintCellFit {
    QFont font;
    QString text;
    // The text's width in the font, device units.
    int width = 0;
};
PrintCellFit FitPrintCell(const QFont& font, const QString& text, int width, const QPaintDevice& device);

// The print button of the list pages: the setup dialog (texts, fonts, margins, printer,
// preview), then the print dialog and the pages. Returns the job while its preview is open (the
// preview window owns it), else null. The calling window is not used.
CListCtrlPrint* PrintListWithSetup(QWidget* parent, const IListControl* list, const QString& title = QString());
// The print command of the list pages: the print dialog, then the pages, with the stored texts.
void PrintList(QWidget* parent, const IListControl* list);
