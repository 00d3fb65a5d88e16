/*
 * Checks the program's PDF text against what Qt paints and against what a PDF reader gets back.
 * One test paints each text twice on a 600 dpi picture, with QPainter::drawText and with glyph
 * runs, and compares the two pixel by pixel. The other writes runs to a real PDF and extracts its
 * text. In both, CPdfText lays the text out into runs, CPdfGlyphs collects them, and a single Draw
 * at the end paints them while the painter is still active.
 */
#include "output/CPdfGlyphs.h"
#include "output/CPdfText.h"
#include "platform/AppPaths.h"
#include "tests/support/gui/PdfText.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

namespace {
// A page-sized picture at 600 dpi, where the print's fonts have the sizes they have on paper.
QImage Page()
{
    // 23622 dots per metre times 0.0254 is 600 dpi, which makes a 10 point font 10 / 72 * 600 = 83
    // pixels high. The pixel sizes of the boxes below depend on this resolution.
    QImage image(2400, 1400, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(23622);
    image.setDotsPerMeterY(23622);
    image.fill(Qt::white);
    return image;
}

QFont Face(const char* family)
{
    // Qt substitutes another font for a family that is not installed. The comparison would still
    // run then, but without covering the family named.
    QFont font(QString::fromLatin1(family));
    font.setPointSize(10);
    return font;
}

struct Box {
    const char* name;
    const char* text;
    // Goes unchanged to drawText and to CPdfText::Box, so both work from the same alignment and
    // wrapping.
    int flags;
    QRect rect;
};

// What the list prints in boxes: page text, header and footer (wrapped), cut cells (one line).
const Box kBoxes[] = {
    {"header", "This is the header of the file\nMultiline!", Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, {20, 20, 1600, 500}},
    {"page text", "페이지 2 / 74", Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap, {20, 20, 1600, 200}},
    {"wrapped", "머리글 문장이 여러 줄로 나뉘어 감싸지는 경우 with Latin words too", Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, {20, 20, 700, 900}},
    {"wrapped right", "머리글 문장이 여러 줄로 나뉘어 감싸지는 경우 with Latin words too", Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap,
     {20, 20, 700, 900}},
    {"centred", "머리글 문장이 여러 줄로 나뉘어 감싸지는 경우", Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, {20, 20, 701, 801}},
    {"lower than its lines", "첫째 줄\n둘째 줄\n셋째 줄\n넷째 줄", Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, {20, 20, 1600, 200}},
    {"empty line", "줄\n\n빈 줄 다음", Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, {20, 20, 1600, 500}},
    {"cut left", "너무 길어서 잘리는 메모 it's #49994 너무 길어서", Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, {300, 20, 700, 85}},
    {"cut right", "너무 길어서 잘리는 메모 it's #49994 너무 길어서", Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, {300, 20, 700, 85}},
    {"cut title", "너무 길어서 잘리는 제목", Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, {300, 20, 300, 85}},
    {"tab and return", "탭\t문자와\r캐리지 trailing  ", Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, {20, 20, 1600, 85}},
};

// Draws with Qt's text calls, then with the glyph runs; both pictures must be the same.
template <typename QtDraw, typename RunsDraw>
void ExpectSamePicture(const QFont& font, QtDraw qtDraw, RunsDraw runsDraw)
{
    QImage painted = Page();
    {
        // The block ends the painter before the picture is compared.
        QPainter painter(&painted);
        painter.setFont(font);
        qtDraw(painter);
    }
    QImage glyphs = Page();
    {
        QPainter painter(&glyphs);
        // The layout gets the picture as its device, so that the point size is resolved at the
        // same 600 dpi the painter uses.
        CPdfText text(font, glyphs);
        CPdfGlyphs runs(painter);
        runsDraw(text, runs);
        runs.Draw();
    }
    // QImage compares pixels, so a glyph shifted by one pixel already fails.
    EXPECT_EQ(painted, glyphs);
}

TEST(PdfText, LaysOutAsThePainterDoes)
{
    const QStringList cells = {QStringLiteral("2015-01-01"), QStringLiteral("지출(카드)"), QStringLiteral("점심 식사 it's #49994"),
                               QStringLiteral("  3,000,000,000  ")};
    for (const char* family : {"NanumGothic", "NanumMyeongjo", "DejaVu Sans"}) {
        const QFont font = Face(family);
        for (const Box& box : kBoxes) {
            SCOPED_TRACE(std::string(family) + ": " + box.name);
            const QString text = QString::fromUtf8(box.text);
            ExpectSamePicture(
                font, [&](QPainter& painter) { painter.drawText(box.rect, box.flags, text); },
                [&](CPdfText& pdfText, CPdfGlyphs& runs) {
                    bool clip = false;
                    // Box reports through clip whether the runs have to be cut at the rectangle,
                    // as drawText does by default. Without that clip the cut cells would differ
                    // outside their box.
                    const CPdfText::Runs placed = pdfText.Box(box.rect, box.flags, text, &clip);
                    if (clip)
                        runs.AddClipped(placed, box.rect);
                    else
                        runs.Add(placed);
                });
        }
        // Cells that fit are drawn from a point on the baseline.
        ExpectSamePicture(
            font,
            [&](QPainter& painter) {
                for (int i = 0; i < cells.size(); ++i)
                    painter.drawText(QPoint(40 + 11 * i, 200 + 300 * i), cells[i]);
            },
            [&](CPdfText& pdfText, CPdfGlyphs& runs) {
                // The same points as in the drawText loop: the last cell, i = 3, starts at (73,
                // 1100), still inside the 1400 pixel high page.
                for (int i = 0; i < cells.size(); ++i)
                    runs.Add(pdfText.SingleLine(cells[i]).runs, QPointF(40 + 11 * i, 200 + 300 * i));
            });
    }
}

TEST(PdfText, ReadsBackWithSpacesInReadingOrder)
{
    // Hangul, Latin and digits come from Qt in runs of one script each.
    const QString text = QStringLiteral("점심 식사 it's #49994 (2026/12/15 10:30)");
    for (const char* family : {"NanumGothic", "NanumMyeongjo", "NanumBarunGothic", "DejaVu Sans"}) {
        SCOPED_TRACE(family);
        // Each family writes the same file again, so it has to be read before the next round.
        const QString path = HomeFolder() + QStringLiteral("/text.pdf");
        {
            // Leaving this block destroys the painter and then the writer, which completes the
            // file. Reading it any earlier would find an unfinished PDF.
            QPdfWriter writer(path);
            // Set before the painter starts and before the text is laid out, since both take their
            // sizes from the writer's resolution.
            writer.setResolution(1200);
            QPainter painter(&writer);
            CPdfText pdfText(Face(family), writer);
            CPdfGlyphs runs(painter);
            runs.Add(pdfText.SingleLine(text).runs, QPointF(500, 500));
            bool clip = false;
            // The 36 characters are at most about 36 * 167 = 6000 units wide at 10 points and 1200
            // dpi, so they stay on one line in a box of 8000.
            runs.Add(pdfText.Box(QRectF(500, 1000, 8000, 1000), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text, &clip));
            runs.Draw();
        }
        // One line from SingleLine and one from Box, in the order of their height on the page.
        // Trimming drops the page end that follows the last line.
        EXPECT_EQ(PdfText(path).trimmed(), text + QLatin1Char('\n') + text);
    }
}
}
