/*
 * Collects positioned glyphs in m_run and paints them as one glyph run while the font stays the
 * same. A font change, AddClipped and Draw flush what is pending; destruction does not, so Draw
 * must follow the last Add.
 */
#include "output/CPdfGlyphs.h"

#include <QGlyphRun>
#include <QPainter>

void CPdfGlyphs::Add(const CPdfText::Runs& runs, QPointF offset)
{
    for (const CPdfText::Run& run : runs) {
        if (run.font != m_run.font) {
            Draw();
            m_run.font = run.font;
        }
        m_run.glyphs.append(run.glyphs);
        if (offset.isNull()) {
            m_run.positions.append(run.positions);
        } else {
            for (const QPointF& p : run.positions)
                m_run.positions.append(p + offset);
        }
    }
}

void CPdfGlyphs::AddClipped(const CPdfText::Runs& runs, const QRectF& clip)
{
    // Pending glyphs go out first so that the clip does not cut them; the second Draw must come
    // before restore, while the clip still applies.
    Draw();
    m_painter.save();
    m_painter.setClipRect(clip, Qt::IntersectClip);
    Add(runs);
    Draw();
    m_painter.restore();
}

void CPdfGlyphs::Draw()
{
    if (m_run.glyphs.isEmpty())
        return;
    QGlyphRun run;
    run.setRawFont(m_run.font);
    run.setGlyphIndexes(m_run.glyphs);
    run.setPositions(m_run.positions);
    m_painter.drawGlyphRun(QPointF(), run);
    m_run.glyphs.clear();
    m_run.positions.clear();
}
