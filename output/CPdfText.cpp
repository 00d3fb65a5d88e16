/*
 * Turns strings into positioned glyph runs for a PDF, using Qt's text layout. Box takes a
 * rectangle and alignment flags; text on one line goes through SingleLine, which lays out each
 * distinct string once, while wrapped or broken text is laid out on the spot. Both pass Qt's glyph
 * runs to Append, which orders the glyphs and, through FaceOf, swaps a space glyph that would not
 * read back as a space for one from another font. m_faces, m_lines and m_charAdvances are caches
 * that grow as text is laid out.
 */
#include "output/CPdfText.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QRectF>
#include <QTextLayout>
#include <QVarLengthArray>
#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace {
// Wider than any page: a line that is not wrapped.
constexpr qreal kUnwrapped = 0x01000000;

// The writer draws a face whose embedding rights forbid embedding or allow bitmaps only as
// outlines, and a space drawn so leaves no text at all.
bool Embeddable(const QRawFont& font)
{
    // fsType is the big-endian 16-bit value at offset 8, so 10 bytes are needed; a font with a
    // shorter table or none counts as embeddable. The values 2 and 0x204 are refused, while 6
    // passes, since 2 counts only when it stands alone.
    const QByteArray os2 = font.fontTable("OS/2");
    if (os2.size() < 10)
        return true;
    const quint16 fsType = qFromBigEndian<quint16>(os2.constData() + 8);
    return !(fsType & 0x200) && fsType != 2;
}

// The face's space glyph when no control character shares it, else 0.
quint32 OwnSpaceGlyph(const QRawFont& font)
{
    QString text;
    // The string holds the characters 1 to 32, the space last. A font that maps both tab and space
    // to glyph 3 gives 0, as does one without a space glyph.
    for (char16_t c = 1; c <= u' '; ++c)
        text.append(QChar(c));
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    if (glyphs.size() != text.size() || glyphs.last() == 0)
        return 0;
    const quint32 space = glyphs.last();
    return std::find(glyphs.cbegin(), glyphs.cend() - 1, space) == glyphs.cend() - 1 ? space : 0;
}

QRawFont FaceFont(const QString& family)
{
    return QRawFont::fromFont(QFont(family));
}

// The first installed face, those of the Nanum fonts first, whose space reads back as a space.
QString SpaceFamily()
{
    // Searched once per run of the program, as it may have to open every installed font. An empty
    // result means that no font qualifies, and FaceOf then sets up no replacement.
    static const QString family = [] {
        QStringList families = QFontDatabase::families();
        std::stable_partition(families.begin(), families.end(), [](const QString& f) { return f.startsWith(QLatin1String("Nanum")); });
        for (const QString& f : std::as_const(families)) {
            const QRawFont font = FaceFont(f);
            if (font.isValid() && OwnSpaceGlyph(font) && Embeddable(font))
                return f;
        }
        return QString();
    }();
    return family;
}
}

CPdfText::CPdfText(const QFont& font, const QPaintDevice& device) : m_font(font), m_device(device) {}

void CPdfText::Prepare(QTextLayout& layout) const
{
    // As the painter's text calls set it up.
    QTextOption option;
    option.setTextDirection(QGuiApplication::layoutDirection());
    option.setAlignment(Qt::AlignLeft);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
}

qsizetype CPdfText::FaceOf(const QRawFont& font)
{
    for (qsizetype i = 0; i < m_faces.size(); ++i) {
        if (m_faces[i].font == font)
            return i;
    }
    Face face;
    face.font = font;
    face.same = font;
    const QByteArray head = font.fontTable("head");
    // Qt can hand out unequal font objects for one face. When names, size, weight, style and the
    // head table agree, the new entry takes over the first one's font in same and its space
    // replacement, so that their glyphs can join one run.
    for (const Face& other : std::as_const(m_faces)) {
        const QRawFont& o = other.same;
        if (o.familyName() == font.familyName() && o.styleName() == font.styleName() && o.pixelSize() == font.pixelSize() && o.weight() == font.weight()
            && o.style() == font.style() && o.fontTable("head") == head) {
            face = other;
            face.font = font;
            m_faces.append(face);
            return m_faces.size() - 1;
        }
    }
    const QString family = OwnSpaceGlyph(font) ? QString() : SpaceFamily();
    if (!family.isEmpty()) {
        face.space = font.glyphIndexesForString(QStringLiteral(" ")).value(0);
        face.spaceFont = FaceFont(family);
        face.spaceGlyph = OwnSpaceGlyph(face.spaceFont);
        face.spaceFont.setPixelSize(font.pixelSize());
        // The same advance, so that a reader finds the space just where it was.
        const qreal own = font.advancesForGlyphIndexes({face.space}, QRawFont::UseDesignMetrics).value(0).x();
        const qreal other = face.spaceFont.advancesForGlyphIndexes({face.spaceGlyph}, QRawFont::UseDesignMetrics).value(0).x();
        // The advance grows with the pixel size: at 12 pixels, with an own space 6 wide and a
        // replacement 4 wide, the replacement gets 12 * 6 / 4 = 18 pixels and becomes 6 wide.
        if (own > 0 && other > 0)
            face.spaceFont.setPixelSize(font.pixelSize() * own / other);
    }
    m_faces.append(face);
    return m_faces.size() - 1;
}

void CPdfText::Append(Runs& runs, const QList<QGlyphRun>& line, QPointF offset)
{
    // Qt hands a line's glyphs out grouped by face; a reader that follows the file's order wants
    // them from left to right, as the painter draws them.
    struct Glyph {
        qsizetype face;
        quint32 index;
        QPointF position;
    };
    QVarLengthArray<Glyph, 64> glyphs;
    for (const QGlyphRun& run : line) {
        // An index is kept, not a reference, because FaceOf may grow m_faces during this loop.
        const qsizetype face = FaceOf(run.rawFont());
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype g = 0; g < indexes.size() && g < positions.size(); ++g)
            glyphs.append({face, indexes[g], positions[g]});
    }
    // Only the glyphs of one call are sorted, so callers must pass one line at a time. The sort is
    // stable: glyphs at the same x keep Qt's order.
    std::stable_sort(glyphs.begin(), glyphs.end(), [](const Glyph& a, const Glyph& b) { return a.position.x() < b.position.x(); });
    for (const Glyph& glyph : std::as_const(glyphs)) {
        const Face& face = m_faces[glyph.face];
        const bool space = face.spaceGlyph != 0 && glyph.index == face.space;
        const QRawFont& font = space ? face.spaceFont : face.same;
        if (runs.isEmpty() || runs.last().font != font)
            runs.append({font, {}, {}});
        runs.last().glyphs.append(space ? face.spaceGlyph : glyph.index);
        runs.last().positions.append(glyph.position + offset);
    }
}

const CPdfText::Line& CPdfText::SingleLine(const QString& text)
{
    const auto found = m_lines.find(text);
    if (found != m_lines.end())
        return found->second;
    Line entry;
    QTextLayout layout(text, m_font, &m_device);
    Prepare(layout);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(kUnwrapped);
        entry.ascent = line.ascent();
        entry.height = line.ascent() + line.descent();
        entry.naturalWidth = line.naturalTextWidth();
        entry.advance = line.horizontalAdvance();
    }
    layout.endLayout();
    // The runs are cached with their baseline at y 0: with an ascent of 10, Qt's glyphs lie at y
    // 10 and the offset takes them back to 0. Box adds the ascent again.
    if (line.isValid())
        Append(entry.runs, line.glyphRuns(), QPointF(0, -entry.ascent));
    const QFontMetrics metrics(m_font, &m_device);
    // Adds up the whole-number advances of the characters measured one by one, which can differ
    // from the advance of the laid out line, for instance through kerning.
    for (QChar c : text) {
        auto advance = m_charAdvances.constFind(c.unicode());
        if (advance == m_charAdvances.cend())
            advance = m_charAdvances.insert(c.unicode(), metrics.horizontalAdvance(c));
        entry.charAdvances += *advance;
    }
    return m_lines.emplace(text, std::move(entry)).first->second;
}

// clip must not be null. It is set when the text leaves the rectangle and has to be drawn clipped;
// with TextDontClip or an empty string it is false.
CPdfText::Runs CPdfText::Box(const QRectF& rect, int flags, const QString& str, bool* clip)
{
    *clip = false;
    if (str.isEmpty())
        return {};
    const bool wordWrap = flags & (Qt::TextWordWrap | Qt::TextWrapAnywhere);
    const bool singleLine = flags & Qt::TextSingleLine;
    const bool dontClip = flags & Qt::TextDontClip;
    QString text = str;
    bool breaks = false;
    for (QChar& c : text) {
        if (c == u'\r' || c == u'\t' || (singleLine && c == u'\n'))
            c = u' ';
        else if (c == u'\n')
            c = QChar::LineSeparator;
        breaks = breaks || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    }

    // The lines, each with its top, its advance and its glyphs: a single line as laid out once,
    // or the lines laid out here, their glyphs already placed.
    struct Placed {
        qreal top = 0;
        qreal advance = 0;
        QList<QGlyphRun> runs;
        const Runs* baseline = nullptr;
        qreal ascent = 0;
    };
    QList<Placed> lines;
    qreal height = 0;
    qreal width = 0;
    QTextLayout layout(text, m_font, &m_device);
    if (!wordWrap && !breaks) {
        const Line& line = SingleLine(text);
        lines.append({0, line.advance, {}, &line.runs, line.ascent});
        height = line.height;
        width = line.naturalWidth;
    } else {
        Prepare(layout);
        const qreal lineWidth = wordWrap ? std::max<qreal>(0, rect.width()) : kUnwrapped;
        const qreal leading = QFontMetricsF(m_font, &m_device).leading();
        height = -leading;
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(lineWidth);
            // Lines start on whole device units.
            height = std::ceil(height + leading);
            line.setPosition(QPointF(0, height));
            height += line.ascent() + line.descent();
            width = std::max(width, line.naturalTextWidth());
            // The line that reaches the bottom is the last one laid out: in a rectangle 20 high,
            // those two lines are made and no third.
            if (!dontClip && height >= rect.height())
                break;
        }
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            // These glyph positions already contain the line's y and ascent, so top and ascent
            // stay 0 and are not added twice.
            lines.append({0, line.horizontalAdvance(), line.glyphRuns(), nullptr, 0});
        }
    }

    qreal yoff = 0;
    qreal xoff = 0;
    // yoff moves the whole block and turns negative when the text is higher than the rectangle.
    // xoff serves only the clip test, as each line gets its own x below.
    if (flags & Qt::AlignBottom)
        yoff = rect.height() - height;
    else if (flags & Qt::AlignVCenter)
        yoff = (rect.height() - height) / 2;
    if (flags & Qt::AlignRight)
        xoff = rect.width() - width;
    else if (flags & Qt::AlignHCenter)
        xoff = (rect.width() - width) / 2;
    *clip = !dontClip && !rect.contains(QRectF(rect.x() + xoff, rect.y() + yoff, width, height));

    Runs runs;
    for (const Placed& line : std::as_const(lines)) {
        qreal x = 0;
        // In a rectangle 100 wide, a line with an advance of 40 starts at 60 when right-aligned
        // and at 30 when centred.
        if (flags & Qt::AlignRight)
            x = rect.width() - line.advance;
        else if (flags & Qt::AlignHCenter)
            x = (rect.width() - line.advance) / 2;
        const QPointF at(rect.x() + x, rect.y() + yoff + line.top + line.ascent);
        if (!line.baseline) {
            Append(runs, line.runs, at);
            continue;
        }
        // baseline points into the m_lines cache, so the position is added to copies and the
        // cached runs stay reusable at any place.
        for (const Run& run : *line.baseline) {
            if (runs.isEmpty() || runs.last().font != run.font)
                runs.append({run.font, {}, {}});
            runs.last().glyphs.append(run.glyphs);
            for (const QPointF& p : run.positions)
                runs.last().positions.append(p + at);
        }
    }
    return runs;
}
