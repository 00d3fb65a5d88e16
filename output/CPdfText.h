#pragma once
#include <QFont>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <unordered_map>

class QGlyphRun;
class QPaintDevice;
class QRectF;
class QTextLayout;

// Text in one font for Qt's PDF writer, laid out as QPainter's text calls lay it out and kept as
// glyphs in reading order, in runs of one face, to be drawn with CPdfGlyphs. A list repeats its
// texts, so a single line is laid out once.
//
// The writer names each glyph after the lowest code point its face maps to it, and a face without
// a tab lends its space glyph to the tab. The Nanum faces map the control characters to their
// space, so readers took their spaces for U+0001 (or a tab). Where a face shares its space like
// this, the spaces are drawn with the space of a face that keeps its own, scaled to the same
// advance, at the places the text's face gives them: the page looks the same and reads back with
// spaces.
class CPdfText
{
public:
    struct Run {
        QRawFont font;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    using Runs = QList<Run>;

    // A text without control characters as QPainter::drawText(point, text) draws it from the
    // point (0, 0) on the baseline.
    struct Line {
        Runs runs;
        // The sum of the characters' advances as QFontMetrics gives them: at least the width.
        int charAdvances = 0;
        // As QTextLine gives them.
        qreal ascent = 0;
        qreal height = 0;
        qreal naturalWidth = 0;
        qreal advance = 0;
    };

    CPdfText(const QFont& font, const QPaintDevice& device);

    // Laid out once per text; the line stays valid while the object lives.
    const Line& SingleLine(const QString& text);
    // The text as QPainter::drawText(rect, flags, text) draws it; clip tells whether Qt would clip
    // it to the rectangle. For the alignments, Qt::TextSingleLine, Qt::TextWordWrap and
    // Qt::TextDontClip; tabs are spaces and '&' is no mnemonic.
    Runs Box(const QRectF& rect, int flags, const QString& text, bool* clip);

private:
    // A face as Qt hands it out for a script.
    struct Face {
        QRawFont font;
        // The first face seen from the same file at the same size, weight and style: Qt makes one
        // for each script, and the runs of all of them can be one.
        QRawFont same;
        // Where the face shares its space glyph: that glyph, and the space drawn instead.
        quint32 space = 0;
        QRawFont spaceFont;
        quint32 spaceGlyph = 0;
    };

    void Prepare(QTextLayout& layout) const;
    qsizetype FaceOf(const QRawFont& font);
    // Adds the glyphs of a line, moved by the offset, to the runs in reading order.
    void Append(Runs& runs, const QList<QGlyphRun>& line, QPointF offset);

    QFont m_font;
    const QPaintDevice& m_device;
    // Node based, so that a line handed out stays where it is while more are laid out.
    std::unordered_map<QString, Line> m_lines;
    QHash<char16_t, int> m_charAdvances;
    QList<Face> m_faces;
};
