#include "output/CListCtrlPrint.h"

#include "output/CListPrintSetup.h"
#include "output/CPdfGlyphs.h"
#include "output/CViewPrintPreview.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "store/ListControl.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// Far more than any page is high: text measured in it is never cut.
constexpr int kTallBox = 1 << 24;

// Line ends as the multi-line edits and the settings keep them.
QString Lines(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QFont PointFont(const QString& face, int points)
{
    QFont font(face);
    font.setPointSize(std::max(points, 1));
    return font;
}

// A cell prints on one line: line breaks, tabs and other control characters print as spaces.
QString CellText(QString text)
{
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return text;
}

int TextWidth(const QFont& font, const QString& text, const QPaintDevice& device)
{
    return static_cast<int>(std::ceil(QFontMetricsF(font, &device).horizontalAdvance(text)));
}

int TenthsOfPoint(const QFont& font)
{
    return static_cast<int>(std::lround(font.pointSizeF() * 10));
}

QFont WithTenths(QFont font, int tenths)
{
    font.setPointSizeF(tenths / 10.0);
    return font;
}

// The character at i, a surrogate pair as one; i moves past it.
char32_t NextCodePoint(QStringView text, qsizetype& i)
{
    const QChar c = text[i++];
    if (c.isHighSurrogate() && i < text.size() && text[i].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[i++]);
    return c.unicode();
}

int SmallestTenths(const QFont& font)
{
    return static_cast<int>(std::ceil(TenthsOfPoint(font) * kSmallestCellFont));
}
}

PrintCellFit FitPrintCell(const QFont& font, const QString& text, int width, const QPaintDevice& device)
{
    PrintCellFit fit{font, text, TextWidth(font, text, device)};
    if (fit.width <= width)
        return fit;
    const int full = TenthsOfPoint(font);
    const int smallest = SmallestTenths(font);
    // The width shrinks about as the size does: start where it would just fit, then step down.
    int tenths = std::min(full - 1, static_cast<int>(static_cast<qint64>(full) * std::max(width, 0) / fit.width));
    for (; tenths >= smallest; --tenths) {
        const QFont smaller = WithTenths(font, tenths);
        const int w = TextWidth(smaller, text, device);
        if (w <= width)
            return {smaller, text, w};
    }
    fit.font = WithTenths(font, smallest);
    fit.text = QFontMetricsF(fit.font, &device).elidedText(text, Qt::ElideRight, std::max(width, 0));
    fit.width = TextWidth(fit.font, fit.text, device);
    return fit;
}

CListCtrlPrint::CListCtrlPrint(const IListControl* list, const QString& title) : m_values(LoadListPrintSettings())
{
    if (!title.isNull())
        m_values.pageHead = title;
    const QDateTime now = Clock::Now();
    m_strDate = PrintDateText(now);
    m_strTime = PrintTimeText(now);
    if (!list)
        return;
    const int columns = list->GetColumnCount();
    for (int c = 0; c < columns; ++c)
        m_columns.append({CellText(list->GetColumnHeading(c).left(127)), std::max(list->GetColumnWidth(c), 0), list->GetColumnAlign(c)});
    const int rows = list->GetItemCount();
    m_rows.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QStringList texts;
        texts.reserve(columns);
        for (int c = 0; c < columns; ++c)
            texts.append(CellText(list->GetItemText(r, c)));
        m_rows.append(texts);
    }
}

bool CListCtrlPrint::OnPreparePrinting(CPrintInfo& info, bool preview, bool setup)
{
    // The page count is known once the printer's page has been measured.
    info.SetMaxPage(kUnknownMaxPage);
    QList<int> widths;
    for (const Column& column : std::as_const(m_columns))
        widths.append(column.width);
    if (m_rows.isEmpty() || ScaleColumnPositions(widths, 1).isEmpty())
        return false;
    if (setup) {
        CListPrintSetup dialog(m_values, QApplication::activeWindow());
        if (dialog.exec() != QDialog::Accepted)
            return false;
        m_values = dialog.Values();
        SaveListPrintSettings(m_values);
        if (dialog.m_bPreview) {
            // The preview's pages are measured as they are drawn: a layout that leaves nothing to
            // show is refused before the preview opens.
            QPrinter& printer = *info.m_pPrinter;
            CPrintInfo probe = info;
            probe.m_bPreview = true;
            probe.m_rectDraw = QRect(0, 0, printer.width(), printer.height());
            OnBeginPrinting(printer, probe);
            const QString refusal = m_strRefusal;
            OnEndPrinting(probe);
            if (!refusal.isEmpty()) {
                ShowMessage(refusal, Mb::Ok | Mb::IconWarning);
                return false;
            }
            DoPrintPreview();
            return false;
        }
    }
    return CPrinterJob::OnPreparePrinting(info, preview, setup);
}

QString CListCtrlPrint::PageText(int page) const
{
    return ReplacePrintPlaceholders(Lines(m_values.page), m_strDate, m_strTime, page, m_plan.pageCount);
}

QString CListCtrlPrint::HeaderText(int page) const
{
    return ReplacePrintPlaceholders(Lines(m_values.pageHead), m_strDate, m_strTime, page, m_plan.pageCount);
}

QString CListCtrlPrint::FooterText(int page) const
{
    return ReplacePrintPlaceholders(Lines(m_values.pageFooter), m_strDate, m_strTime, page, m_plan.pageCount);
}

int CListCtrlPrint::PageTextWidth(const QPaintDevice& device, const QString& text) const
{
    if (text.isEmpty())
        return 0;
    const QFontMetrics metrics(m_fontHeader, &device);
    return metrics.boundingRect(QRect(0, 0, m_rcWork.width(), kTallBox), Qt::AlignRight | Qt::TextWordWrap, text).width();
}

PageBlocks CListCtrlPrint::MeasureBlocks(const QPaintDevice& device, int page, int pages) const
{
    auto height = [&](const QFont& font, int width, const QString& text) {
        if (text.isEmpty() || width <= 0)
            return 0;
        return QFontMetrics(font, &device).boundingRect(QRect(0, 0, width, kTallBox), Qt::AlignLeft | Qt::TextWordWrap, text).height();
    };
    const QString pageText = ReplacePrintPlaceholders(Lines(m_values.page), m_strDate, m_strTime, page, pages);
    const QString header = ReplacePrintPlaceholders(Lines(m_values.pageHead), m_strDate, m_strTime, page, pages);
    const QString footer = ReplacePrintPlaceholders(Lines(m_values.pageFooter), m_strDate, m_strTime, page, pages);
    PageBlocks blocks;
    const int pageWidth = PageTextWidth(device, pageText);
    blocks.header = std::max(height(m_fontHeader, m_rcWork.width(), pageText), height(m_fontHeader, m_rcWork.width() - pageWidth, header));
    blocks.footer = height(m_fontFooter, m_rcWork.width(), footer) + DeviceUnits(2, m_nDpi);
    return blocks;
}

void CListCtrlPrint::OnBeginPrinting(QPaintDevice& device, CPrintInfo& info)
{
    m_pDevice = &device;
    m_pdfSmaller.clear();
    m_nDpi = device.logicalDpiY();
    m_fontHeader = PointFont(m_values.headFace, m_values.headSize);
    m_fontFooter = PointFont(m_values.footFace, m_values.footSize);
    m_fontList = PointFont(m_values.listFace, m_values.listSize);
    m_nRowHeight = QFontMetrics(m_fontList, &device).height() + DeviceUnits(8, m_nDpi);
    m_pdfList.emplace(m_fontList, device);
    m_pdfHeader.emplace(m_fontHeader, device);
    m_pdfFooter.emplace(m_fontFooter, device);

    const QRect& draw = info.m_rectDraw;
    const MarginsMM& mm = m_values.margins;
    m_rcWork = QRect(QPoint(draw.left() + MillimetresToDevice(mm.left, m_nDpi), draw.top() + MillimetresToDevice(mm.top, m_nDpi)),
                     QPoint(draw.right() - MillimetresToDevice(mm.right, m_nDpi), draw.bottom() - MillimetresToDevice(mm.bottom, m_nDpi)));
    // Measured at the smallest size: a cell is made smaller before it is cut.
    const QFont smallest = WithTenths(m_fontList, SmallestTenths(m_fontList));
    const int cut = TextWidth(smallest, QString(QChar(0x2026)), device) + 2 * CellInset();
    m_nColPos = FitColumnPositions(ColumnNeedsFor(smallest, device), cut, m_rcWork.width());
    m_plan = ListPagePlan();
    m_strRefusal = NoPrintableAreaText();
    if (m_rcWork.width() > 0 && m_rcWork.height() > 0 && !m_nColPos.isEmpty()) {
        m_plan = PlanListPages(static_cast<int>(m_rows.size()), m_nRowHeight, m_rcWork.height() - m_nRowHeight,
                               [&](int page, int pages) { return MeasureBlocks(device, page, pages); });
        m_strRefusal = m_plan.room ? QString() : NoRoomForRowsText();
    }
    if (m_strRefusal.isEmpty()) {
        info.SetMaxPage(m_plan.pageCount);
        return;
    }
    info.SetMaxPage(0);
    // A preview was refused before it opened.
    if (!info.m_bPreview)
        ShowMessage(m_strRefusal, Mb::Ok | Mb::IconWarning);
}

int CListCtrlPrint::CellInset() const
{
    return DeviceUnits(8, m_nDpi);
}

QList<ColumnNeeds> CListCtrlPrint::ColumnNeedsFor(const QFont& smallest, const QPaintDevice& device) const
{
    // The advances of the characters add up to at least the shaped width, and these texts have
    // few different characters.
    const QFontMetricsF metrics(smallest, &device);
    QHash<char32_t, qreal> advances;
    const auto advance = [&](char32_t c) {
        auto found = advances.constFind(c);
        if (found == advances.cend())
            found = advances.insert(c, metrics.horizontalAdvance(QString::fromUcs4(&c, 1)));
        return *found;
    };
    const qreal ellipsis = advance(U'\u2026');
    const int gaps = 2 * CellInset();
    const auto room = [gaps](qreal width) { return width > 0 ? static_cast<int>(std::ceil(width)) + gaps : 0; };
    const auto whole = [&](QStringView text) {
        qreal width = 0;
        for (qsizetype i = 0; i < text.size();)
            width += advance(NextCodePoint(text, i));
        return room(width);
    };
    // Up to the fourth letter or digit, so that marks in front of a name do not take its place.
    const auto start = [&](QStringView text) {
        qreal width = 0;
        int letters = 0;
        for (qsizetype i = 0; i < text.size();) {
            if (letters == 4)
                return room(width + ellipsis);
            const char32_t c = NextCodePoint(text, i);
            width += advance(c);
            letters += QChar::isLetterOrNumber(c) ? 1 : 0;
        }
        return room(width);
    };
    QList<ColumnNeeds> needs(m_columns.size());
    // The first characters of all of a column's texts and of those that are neither dates nor
    // amounts, and how many of those it holds.
    QList<int> starts(m_columns.size(), 0);
    QList<int> texts(m_columns.size(), 0);
    QList<qsizetype> otherTexts(m_columns.size(), 0);
    for (const QStringList& cells : std::as_const(m_rows)) {
        for (qsizetype c = 0; c < needs.size() && c < cells.size(); ++c) {
            const QString& text = cells[c];
            if (text.isEmpty())
                continue;
            const int first = start(text);
            starts[c] = std::max(starts[c], first);
            if (IsDateOrAmountText(text)) {
                needs[c].numbers.append(whole(text));
            } else {
                texts[c] = std::max(texts[c], first);
                ++otherTexts[c];
            }
        }
    }
    // A number column's title prints whole, so that titles that differ only at their end (the
    // months of the budget) stay apart, also over a month without sums, and its other texts keep
    // their first characters; a text column's title is one of its texts.
    for (qsizetype c = 0; c < needs.size(); ++c) {
        const Column& column = m_columns[c];
        ColumnNeeds& need = needs[c];
        need.screen = column.width;
        need.textColumn = !ColumnIsNumbers(column.format == IListControl::AlignRight, need.numbers.size(), otherTexts[c]);
        if (need.textColumn) {
            need.numbers.clear();
            need.text = std::max(starts[c], start(column.title));
        } else {
            need.text = std::max(texts[c], whole(column.title));
        }
    }
    return needs;
}

void CListCtrlPrint::OnEndPrinting(CPrintInfo& info)
{
    m_pdfList.reset();
    m_pdfHeader.reset();
    m_pdfFooter.reset();
    m_pdfSmaller.clear();
    m_pDevice = nullptr;
    CPrinterJob::OnEndPrinting(info);
}

void CListCtrlPrint::DrawBox(QPainter& painter, CPdfGlyphs* glyphs, std::optional<CPdfText>& pdf, const QRect& rect, int flags, const QString& text)
{
    if (!glyphs || !pdf) {
        painter.drawText(rect, flags, text);
        return;
    }
    bool clip = false;
    const CPdfText::Runs runs = pdf->Box(rect, flags, text, &clip);
    if (clip)
        glyphs->AddClipped(runs, rect);
    else
        glyphs->Add(runs);
}

CPdfText& CListCtrlPrint::PdfListText(const QFont& font)
{
    std::unique_ptr<CPdfText>& text = m_pdfSmaller[TenthsOfPoint(font)];
    if (!text)
        text = std::make_unique<CPdfText>(font, *m_pDevice);
    return *text;
}

void CListCtrlPrint::DrawCell(QPainter& painter, CPdfGlyphs* glyphs, const QFontMetrics& metrics, const QRect& cell, int format, const QString& text,
                              bool top)
{
    if (text.isEmpty())
        return;
    const int inset = CellInset();
    const QRect box = cell.adjusted(inset, 0, -inset, 0);
    // The advances of the characters add up to at least the shaped width, and adding them is far
    // cheaper than shaping the text a second time only to measure it.
    const CPdfText::Line* line = glyphs && m_pdfList ? &m_pdfList->SingleLine(text) : nullptr;
    int width = 0;
    if (line) {
        width = line->charAdvances;
    } else {
        for (QChar c : text)
            width += metrics.horizontalAdvance(c);
    }
    // Most cells fit as they are; the others are measured exactly and made smaller where needed.
    std::optional<PrintCellFit> fit;
    if (width > box.width()) {
        fit = FitPrintCell(m_fontList, text, box.width(), *painter.device());
        width = fit->width;
        if (fit->font == m_fontList)
            fit.reset();
        if (fit && line)
            line = &PdfListText(fit->font).SingleLine(fit->text);
    }
    const QFontMetrics smaller(fit ? fit->font : m_fontList, painter.device());
    const QFontMetrics& m = fit ? smaller : metrics;
    // Placed directly, which is much faster than laying out into a box.
    int x = box.left();
    if (format == IListControl::AlignRight)
        x = box.left() + box.width() - width;
    else if (format == IListControl::AlignCenter)
        x = box.left() + (box.width() - width) / 2;
    const int baseline = top ? box.top() + m.ascent() : box.top() + (box.height() - m.height()) / 2 + m.ascent();
    if (line) {
        glyphs->Add(line->runs, QPointF(x, baseline));
    } else if (fit) {
        painter.setFont(fit->font);
        painter.drawText(QPoint(x, baseline), fit->text);
        painter.setFont(m_fontList);
    } else {
        painter.drawText(QPoint(x, baseline), text);
    }
}

void CListCtrlPrint::OnPrint(QPainter& painter, CPrintInfo& info)
{
    if (m_nColPos.isEmpty() || !m_strRefusal.isEmpty())
        return;
    const int page = info.m_nCurPage;
    const QPaintDevice& device = *painter.device();
    painter.setBackgroundMode(Qt::TransparentMode);
    QPen pen(Qt::black);
    pen.setWidth(DeviceUnits(1, m_nDpi));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Qt's PDF writer gets the texts as glyph runs; other devices (the preview) get Qt's text calls.
    std::optional<CPdfGlyphs> pdfGlyphs;
    if (painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf && m_pdfList)
        pdfGlyphs.emplace(painter);
    CPdfGlyphs* glyphs = pdfGlyphs ? &*pdfGlyphs : nullptr;
    const auto drawGlyphs = [glyphs] {
        if (glyphs)
            glyphs->Draw();
    };

    // Header block: the page text on the right, the header text in what it leaves.
    painter.setFont(m_fontHeader);
    const QString pageText = PageText(page);
    const int pageWidth = PageTextWidth(device, pageText);
    const QRect work = m_rcWork;
    DrawBox(painter, glyphs, m_pdfHeader, QRect(work.left(), work.top(), work.width(), m_plan.reserved.header), Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap,
            pageText);
    DrawBox(painter, glyphs, m_pdfHeader, QRect(work.left(), work.top(), work.width() - pageWidth, m_plan.reserved.header),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, HeaderText(page));
    drawGlyphs();
    int top = work.top() + m_plan.reserved.header;

    // Column titles in framed white cells.
    const int left = work.left();
    const int R = m_nRowHeight;
    const qsizetype columns = m_columns.size();
    painter.setFont(m_fontList);
    const QFontMetrics metrics(m_fontList, &device);
    painter.drawRect(QRect(left, top, m_nColPos.last(), R));
    for (qsizetype c = 0; c < columns; ++c) {
        const QRect cell(left + m_nColPos[c], top, m_nColPos[c + 1] - m_nColPos[c], R);
        painter.setBrush(Qt::white);
        painter.drawRect(cell);
        painter.setBrush(Qt::NoBrush);
        DrawCell(painter, glyphs, metrics, cell, m_columns[c].format, m_columns[c].title, true);
        drawGlyphs();
    }
    top += R;

    // Rows: the texts, then the rules of every slot, also where the list has no more rows.
    const int rowsPerPage = m_plan.rowsPerPage;
    const qsizetype first = static_cast<qsizetype>(page - 1) * rowsPerPage;
    const int right = left + m_nColPos.last();
    for (int slot = 0; slot < rowsPerPage; ++slot) {
        const qsizetype index = first + slot;
        if (index >= m_rows.size())
            break;
        const int y = top + slot * (R + 1);
        const QStringList& texts = m_rows[index];
        for (qsizetype c = 0; c < columns && c < texts.size(); ++c)
            DrawCell(painter, glyphs, metrics, QRect(left + m_nColPos[c], y, m_nColPos[c + 1] - m_nColPos[c], R), m_columns[c].format, texts[c], false);
    }
    drawGlyphs();
    // The slots' borders touch, so each row's top borders make one rule across the table and
    // each column's left borders one rule down the page.
    const int bottom = top + rowsPerPage * (R + 1);
    QList<QLine> rules;
    rules.reserve(rowsPerPage + columns + 2);
    for (int slot = 0; slot < rowsPerPage; ++slot) {
        const int y = top + slot * (R + 1);
        rules.append(QLine(left, y, right, y));
    }
    for (qsizetype c = 0; c < columns; ++c)
        rules.append(QLine(left + m_nColPos[c], top, left + m_nColPos[c], bottom));
    rules.append(QLine(right, top, right, bottom));
    rules.append(QLine(work.left(), bottom, work.right(), bottom));
    painter.drawLines(rules);

    // Footer at the foot of the work area.
    painter.setFont(m_fontFooter);
    DrawBox(painter, glyphs, m_pdfFooter, QRect(work.left(), work.bottom() - m_plan.reserved.footer, work.width(), m_plan.reserved.footer),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, FooterText(page));
    drawGlyphs();
}

CListCtrlPrint* PrintListWithSetup(QWidget*, const IListControl* list, const QString& title)
{
    auto job = std::make_unique<CListCtrlPrint>(list, title);
    job->Print();
    CViewPrintPreview* preview = job->PreviewWindow();
    if (!job->IsPreviewOpen() || !preview)
        return nullptr;
    CListCtrlPrint* open = job.get();
    preview->TakeJob(std::move(job));
    return open;
}

void PrintList(QWidget*, const IListControl* list)
{
    CListCtrlPrint job(list);
    job.PrintNoSetup();
}
