#pragma once
#include "output/CPdfText.h"

class QPainter;

// The text of a page for Qt's PDF writer, drawn in the order it is added. Glyphs of one face that
// follow each other go into one glyph run, so that a page holds a few text objects where it held
// one per cell, each with its own state and font setting.
class CPdfGlyphs
{
public:
    explicit CPdfGlyphs(QPainter& painter) : m_painter(painter) {}
    CPdfGlyphs(const CPdfGlyphs&) = delete;
    CPdfGlyphs& operator=(const CPdfGlyphs&) = delete;

    void Add(const CPdfText::Runs& runs, QPointF offset = QPointF());
    // Draws what was added, then the runs clipped to the rectangle.
    void AddClipped(const CPdfText::Runs& runs, const QRectF& clip);
    // Draws what was added, before something else is drawn over or under it.
    void Draw();

private:
    QPainter& m_painter;
    CPdfText::Run m_run;
};
