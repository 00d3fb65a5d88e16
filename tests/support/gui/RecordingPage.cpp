/*
 * Turns the paint calls made on the page back into a table. The engine appends each text and each
 * straight rule to the page's public lists while something is painted; Rows and Titles then work
 * out the cells from those lists, so they are called after the painting is done.
 */
#include "tests/support/gui/RecordingPage.h"

#include <algorithm>

namespace {
// Unique drops only equal neighbours, hence the sort first: 300, 100, 300 becomes 100, 300. A rule
// drawn twice would otherwise make a cell of no width.
QList<int> Sorted(QList<int> values)
{
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}
}

QString RecordingPage::Cell::Joined() const
{
    QString text;
    for (const RecordingPage::Text& run : runs)
        text += run.text;
    return text;
}

QList<RecordingPage::Cell> RecordingPage::CellsBetween(int top, int bottom) const
{
    const QList<int> edges = Sorted(verticalRules);
    QList<Cell> cells;
    // Four edges make three cells; fewer than two make none.
    for (qsizetype c = 0; c + 1 < edges.size(); ++c) {
        Cell cell;
        cell.left = edges[c];
        cell.right = edges[c + 1];
        for (const Text& t : texts) {
            // The middle decides, so a text that runs slightly over an edge still falls in one
            // cell.
            const qreal middle = (t.left + t.right) / 2;
            if (t.baseline > top && t.baseline < bottom && middle > cell.left && middle < cell.right)
                cell.runs << t;
        }
        std::sort(cell.runs.begin(), cell.runs.end(), [](const Text& a, const Text& b) { return a.left < b.left; });
        cells << cell;
    }
    return cells;
}

QList<QList<RecordingPage::Cell>> RecordingPage::Rows() const
{
    const QList<int> across = Sorted(horizontalRules);
    QList<QList<Cell>> rows;
    for (qsizetype r = 0; r + 1 < across.size(); ++r)
        rows << CellsBetween(across[r], across[r + 1]);
    return rows;
}

QList<RecordingPage::Cell> RecordingPage::Titles() const
{
    const QList<int> across = Sorted(horizontalRules);
    if (across.size() < 2)
        return {};
    // With the first rules at 400 and 500, the title row is taken as 300 to 400.
    return CellsBetween(across[0] - (across[1] - across[0]), across[0]);
}

int RecordingPage::metric(PaintDeviceMetric metric) const
{
    // A4 at 600 dpi: 210 mm / 25.4 × 600 is about 4960 dots, 297 mm about 7016.
    switch (metric) {
    case PdmWidth: return 4960;
    case PdmHeight: return 7016;
    case PdmWidthMM: return 210;
    case PdmHeightMM: return 297;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return 600;
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
    default: return 0;
    }
}

void RecordingPage::Engine::drawLines(const QLine* lines, int count)
{
    // Slanted lines are left out, as they bound no cell.
    for (int i = 0; i < count; ++i) {
        if (lines[i].x1() == lines[i].x2())
            m_page.verticalRules << lines[i].x1();
        else if (lines[i].y1() == lines[i].y2())
            m_page.horizontalRules << lines[i].y1();
    }
}

void RecordingPage::Engine::drawTextItem(const QPointF& p, const QTextItem& item)
{
    // The point is where the baseline starts, so adding the advance width gives the right end.
    m_page.texts.append({item.text(), item.font(), p.x(), p.x() + item.width(), p.y()});
}
