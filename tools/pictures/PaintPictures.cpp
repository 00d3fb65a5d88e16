// Paints the toolbar strip and the program icon into PNG files.
// Run after changing a picture: pw_paint_pictures <folder> (the pictures land in res/pictures).
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <array>
#include <cstdio>
#include <functional>

namespace {
// Every picture is drawn on a 16 × 16 grid and scaled to the size asked for.
using Painter = std::function<void(QPainter&)>;

// The palette is shared, so a changed colour shows in every picture that uses it.
const QColor kInk(0x37, 0x41, 0x51);
const QColor kBlue(0x25, 0x63, 0xeb);
const QColor kSky(0x93, 0xc5, 0xfd);
const QColor kGreen(0x16, 0xa3, 0x4a);
const QColor kLime(0x86, 0xef, 0xac);
const QColor kRed(0xdc, 0x26, 0x26);
const QColor kAmber(0xf5, 0x9e, 0x0b);
const QColor kGold(0xfc, 0xd3, 0x4d);
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kGrey(0x9c, 0xa3, 0xaf);

// The width is in grid units: 1.0 is one pixel in a 16 pixel picture and two in a 32 pixel one.
QPen Line(const QColor& colour, double width = 1.0)
{
    QPen pen(colour, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// Categories: a list with coloured bullets.
void Categories(QPainter& p)
{
    p.setPen(Line(kInk));
    p.setBrush(kPaper);
    // Outlines sit on half coordinates because a pen of width 1 centred on 1.5 covers exactly 1 to
    // 2, one whole pixel at size 16; on whole coordinates it would blur over two.
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
    const std::array<QColor, 3> bullets{kRed, kGreen, kBlue};
    for (int i = 0; i < 3; ++i) {
        // The rows lie at 4.5, 8 and 11.5. The pen changes twice in each: off for the bullet,
        // which has no outline, and on again for its line.
        const double y = 4.5 + i * 3.5;
        p.setPen(Qt::NoPen);
        p.setBrush(bullets[static_cast<size_t>(i)]);
        p.drawEllipse(QPointF(4.5, y), 1.3, 1.3);
        p.setPen(Line(kInk));
        p.drawLine(QPointF(7, y), QPointF(12.5, y));
    }
}

// Account kinds: a price tag.
void AccountKinds(QPainter& p)
{
    QPainterPath tag;
    tag.moveTo(1.5, 7.5);
    tag.lineTo(7.5, 1.5);
    tag.lineTo(14.5, 1.5);
    tag.lineTo(14.5, 8.5);
    tag.lineTo(8.5, 14.5);
    tag.closeSubpath();
    p.setPen(Line(kInk));
    p.setBrush(kGold);
    p.drawPath(tag);
    // The hole is a paper-coloured disc over the tag, not a gap, so the background does not show
    // through it.
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(11, 5), 1.5, 1.5);
}

// Accounts: a wallet with a card.
void Accounts(QPainter& p)
{
    p.setPen(Line(kInk));
    p.setBrush(kSky);
    // The card comes first: it reaches down to 7.5, and the wallet drawn next covers it from 5.5
    // on, so it seems to stick out.
    p.drawRoundedRect(QRectF(3.5, 1.5, 9, 6), 1, 1);
    p.setBrush(QColor(0x92, 0x40, 0x0e));
    p.drawRoundedRect(QRectF(1.5, 5.5, 13, 9), 1.5, 1.5);
    p.setBrush(kAmber);
    p.drawRoundedRect(QRectF(9.5, 8.5, 5, 3), 1, 1);
}

// Calendar: a page with a red top and a marked day.
void Calendar(QPainter& p)
{
    p.setPen(Line(kInk));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(1.5, 2.5, 13, 12), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    // The band runs from x 2 to 14, just between the inner sides of the outline, and needs no pen
    // of its own.
    p.drawRect(QRectF(2, 3, 12, 3));
    p.setPen(Line(kInk));
    p.drawLine(QPointF(5, 1), QPointF(5, 4));
    p.drawLine(QPointF(11, 1), QPointF(11, 4));
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            // The marked day is the middle one of the lower row, at (7, 11).
            p.setBrush(row == 1 && col == 1 ? kBlue : kGrey);
            p.drawRect(QRectF(3.5 + col * 3.5, 7.5 + row * 3.5, 2, 2));
        }
    }
}

// Transaction grid: a table with a header row.
void Grid(QPainter& p)
{
    // The header is filled before any line is drawn, so the lines lie on top of it; the frame then
    // has no brush, which would paint the header over.
    p.setPen(Qt::NoPen);
    p.setBrush(kSky);
    p.drawRect(QRectF(1.5, 2.5, 13, 3));
    p.setPen(Line(kInk));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    p.drawLine(QPointF(1.5, 5.5), QPointF(14.5, 5.5));
    p.drawLine(QPointF(1.5, 8.5), QPointF(14.5, 8.5));
    p.drawLine(QPointF(1.5, 11), QPointF(14.5, 11));
    p.drawLine(QPointF(6, 2.5), QPointF(6, 13.5));
    p.drawLine(QPointF(10.5, 2.5), QPointF(10.5, 13.5));
}

// Budget: a stack of coins.
void Budget(QPainter& p)
{
    p.setPen(Line(QColor(0xb4, 0x53, 0x09)));
    for (int i = 0; i < 4; ++i) {
        // The coins go from the bottom up, at y 12.5, 9.9, 7.3 and 4.7. Each is 3 high but only
        // 2.6 above the last, so it overlaps the one below.
        const double y = 12.5 - i * 2.6;
        p.setBrush(kAmber);
        p.drawRoundedRect(QRectF(2.5, y - 1.5, 9, 3), 1.5, 1.5);
    }
    // Drawn last, so that the single coin stands in front of the stack.
    p.setBrush(kGold);
    p.drawEllipse(QPointF(12, 11.5), 3, 3);
    p.setPen(Line(QColor(0xb4, 0x53, 0x09), 0.9));
    p.drawLine(QPointF(12, 10), QPointF(12, 13));
}

// Reports: a bar chart.
void Reports(QPainter& p)
{
    p.setPen(Line(kInk));
    p.drawLine(QPointF(1.5, 1.5), QPointF(1.5, 14.5));
    p.drawLine(QPointF(1.5, 14.5), QPointF(14.5, 14.5));
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    // Top and height of each bar add up to 14, where the axis line begins: 8 + 6, 4 + 10, 6.5 +
    // 7.5.
    p.drawRect(QRectF(3.5, 8, 2.5, 6));
    p.setBrush(kGreen);
    p.drawRect(QRectF(7, 4, 2.5, 10));
    p.setBrush(kRed);
    p.drawRect(QRectF(10.5, 6.5, 2.5, 7.5));
}

// Options: a gear.
void Options(QPainter& p)
{
    const QPointF centre(8, 8);
    QPainterPath gear;
    gear.addEllipse(centre, 4.8, 4.8);
    for (int i = 0; i < 6; ++i) {
        QPainterPath tooth;
        // The tooth is built around the origin, pointing up from -3 to -7. Its foot lies inside
        // the body's radius of 4.8, so the union leaves no gap, and the tip stands out by 2.2.
        tooth.addRect(QRectF(-1.7, -7, 3.4, 4));
        // The rotation applies to the tooth first and the move to the centre after it, though they
        // are written the other way round. Uniting the shapes gives one outline without lines
        // where the teeth meet the body.
        gear = gear.united(QTransform().translate(centre.x(), centre.y()).rotate(i * 60).map(tooth));
    }
    QPainterPath hole;
    hole.addEllipse(centre, 2, 2);
    p.setPen(Line(kInk, 0.9));
    p.setBrush(kGrey);
    // Subtracting the hole leaves it transparent.
    p.drawPath(gear.subtracted(hole));
}

// Calculator: a body, a display and keys.
void Calculator(QPainter& p)
{
    p.setPen(Line(kInk));
    p.setBrush(QColor(0x4b, 0x55, 0x63));
    p.drawRoundedRect(QRectF(2.5, 1.5, 11, 13), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kLime);
    p.drawRect(QRectF(4, 3, 8, 3));
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            // The amber key is the last of the lower row, at (10, 10.5).
            p.setBrush(row == 1 && col == 2 ? kAmber : kPaper);
            p.drawRect(QRectF(4 + col * 3, 7.5 + row * 3, 2, 2));
        }
    }
}

// Feedback: a speech bubble.
void Feedback(QPainter& p)
{
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(1.5, 2.5, 13, 9), 2.5, 2.5);
    QPainterPath tail;
    // The tail starts at y 10, inside the bubble that ends at 11.5, so the united shape has no
    // line between the two.
    tail.moveTo(4, 10);
    tail.lineTo(3.5, 14.5);
    tail.lineTo(8, 11);
    tail.closeSubpath();
    p.setPen(Line(kBlue));
    p.setBrush(QColor(0xdb, 0xea, 0xfe));
    p.drawPath(bubble.united(tail));
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(5 + i * 3, 7), 1, 1);
}

// The program: a coin on an open book.
void Program(QPainter& p)
{
    QPainterPath left;
    left.moveTo(8, 5);
    left.cubicTo(5.5, 3.5, 3, 3.5, 1, 4.5);
    left.lineTo(1, 14);
    left.cubicTo(3, 13, 5.5, 13, 8, 14.5);
    left.closeSubpath();
    // Mirrors the left page by x' = 16 - x: its outer edge at 1 goes to 15, while the spine at 8
    // stays, so the pages meet.
    const QPainterPath right = QTransform(-1, 0, 0, 1, 16, 0).map(left);
    p.setPen(Line(kInk, 0.8));
    p.setBrush(kPaper);
    p.drawPath(left);
    p.drawPath(right);
    p.setPen(Line(QColor(0xb4, 0x53, 0x09), 0.8));
    p.setBrush(kGold);
    // Comes after the pages, to cover the top of the spine.
    p.drawEllipse(QPointF(8, 5.5), 4.2, 4.2);
    // The won sign.
    QPainterPath won;
    won.moveTo(5.7, 3.8);
    won.lineTo(6.8, 7.4);
    won.lineTo(8, 4.6);
    won.lineTo(9.2, 7.4);
    won.lineTo(10.3, 3.8);
    p.setPen(Line(QColor(0xb4, 0x53, 0x09), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(won);
    // The bar runs from 5.4 to 10.6, a little past the letter on both sides (5.7 to 10.3).
    p.drawLine(QPointF(5.4, 5.6), QPointF(10.6, 5.6));
}

// Calendar items and day panes: a coloured coin with a white sign, 15 pixels wide.
void Coin(QPainter& p, const QColor& fill)
{
    p.setPen(Line(fill.darker(130), 0.8));
    p.setBrush(fill);
    // With half the pen's width the coin spans about 0.8 to 14.2 across, which keeps it within the
    // 15 pixels.
    p.drawEllipse(QPointF(7.5, 8), 6.3, 6.3);
    // The painter is left ready for the sign: a white pen and no brush. Callers that want a
    // thinner line set their own pen after this call.
    p.setPen(Line(kPaper, 1.8));
    p.setBrush(Qt::NoBrush);
}

// Expense: a red coin with a minus.
void Expense(QPainter& p)
{
    Coin(p, kRed);
    p.drawLine(QPointF(4.5, 8), QPointF(10.5, 8));
}

// Income: a blue coin with a plus.
void Income(QPainter& p)
{
    Coin(p, kBlue);
    // Both strokes cross at (7.5, 8), the centre of the coin.
    p.drawLine(QPointF(4.5, 8), QPointF(10.5, 8));
    p.drawLine(QPointF(7.5, 5), QPointF(7.5, 11));
}

// Transfer: a green coin with two opposite arrows.
void Transfer(QPainter& p)
{
    Coin(p, kGreen);
    // Thinner than the coin's own pen, so the two arrows stay apart. Each has half a head: the
    // upper one points right, the lower one left.
    p.setPen(Line(kPaper, 1.2));
    p.drawLine(QPointF(4.5, 6.3), QPointF(10.5, 6.3));
    p.drawLine(QPointF(8.8, 4.6), QPointF(10.5, 6.3));
    p.drawLine(QPointF(4.5, 9.7), QPointF(10.5, 9.7));
    p.drawLine(QPointF(4.5, 9.7), QPointF(6.2, 11.4));
}

// Delete: a red cross.
void Delete(QPainter& p)
{
    p.setPen(Line(kRed, 2.2));
    // The strokes cross at (7.5, 8), so the cross lines up with the coins beside it in the strip.
    p.drawLine(QPointF(3.5, 4), QPointF(11.5, 12));
    p.drawLine(QPointF(11.5, 4), QPointF(3.5, 12));
}

// Change: a pencil.
void Change(QPainter& p)
{
    QPainterPath pencil;
    pencil.moveTo(2, 14);
    pencil.lineTo(3, 10.5);
    pencil.lineTo(11, 2.5);
    pencil.lineTo(13.5, 5);
    pencil.lineTo(5.5, 13);
    pencil.closeSubpath();
    p.setPen(Line(kInk, 0.9));
    p.setBrush(kGold);
    p.drawPath(pencil);
    p.setBrush(kInk);
    // The dark tip has its corners on the edges of the body, so it reads as the pencil's lead.
    p.drawPolygon(QPolygonF({QPointF(2, 14), QPointF(2.6, 12), QPointF(4, 13.4)}));
}

// Help: a question mark in a blue circle.
void Help(QPainter& p)
{
    Coin(p, QColor(0x0e, 0x74, 0x90));
    QPainterPath hook;
    // The two curves join at (9.9, 6.2) and end above the dot. The path stays open and unfilled
    // because Coin has switched the brush off.
    hook.moveTo(5.3, 6.2);
    hook.cubicTo(5.3, 3.6, 9.9, 3.6, 9.9, 6.2);
    hook.cubicTo(9.9, 7.8, 7.5, 7.8, 7.5, 9.6);
    p.setPen(Line(kPaper, 1.5));
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(7.5, 11.8), 0.95, 0.95);
}

// Paints the picture anew for each size instead of enlarging a small image, so the larger ones
// gain real detail.
QImage Render(const Painter& paint, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before anything is painted on it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on the painter counts in grid units: the factor is 2 for size 32 and 8 for 128.
    p.scale(size / 16.0, size / 16.0);
    paint(p);
    return image;
}

// Puts picture i at x = i × size: ten pictures of 16 pixels make a strip of 160 × 16. Each is
// rendered into an image of its own first, so none can spill into its neighbour.
QImage Strip(const Painter* pictures, size_t count, int size)
{
    QImage strip(size * static_cast<int>(count), size, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    for (size_t i = 0; i < count; ++i)
        p.drawImage(static_cast<int>(i) * size, 0, Render(pictures[i], size));
    return strip;
}

// Reports a failure and returns it rather than ending the program, so main can go on to the other
// files.
bool Save(const QImage& image, const QString& path)
{
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}
}

int main(int argc, char** argv)
{
    // Created before the argument count is checked, because it takes Qt's own options, such as
    // -platform, out of argc and argv.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <picture folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);

    // In toolbar order.
    const std::array<Painter, 10> buttons{Categories, AccountKinds, Accounts, Calendar, Grid,
                                          Budget, Reports, Options, Calculator, Feedback};
    bool ok = true;
    // The 32 pixel strip is the same one for high-density screens; Qt finds it by the @2x in its
    // name. The &= always calls Save, so one failed file does not keep the others from being
    // written.
    for (const int size : {16, 32})
        ok &= Save(Strip(buttons.data(), buttons.size(), size),
                   folder + (size == 16 ? QStringLiteral("/toolbar.png") : QStringLiteral("/toolbar@2x.png")));
    // The calendar's item pictures (expense, income, transfer) and the day panes' toolbar.
    const std::array<Painter, 3> items{Expense, Income, Transfer};
    // The order here is the order in the strip; the first three match the calendar's items.
    const std::array<Painter, 6> pane{Expense, Income, Transfer, Delete, Change, Help};
    for (const int size : {16, 32}) {
        const QString suffix = size == 16 ? QStringLiteral(".png") : QStringLiteral("@2x.png");
        ok &= Save(Strip(items.data(), items.size(), size), folder + QStringLiteral("/calitems") + suffix);
        ok &= Save(Strip(pane.data(), pane.size(), size), folder + QStringLiteral("/daypane") + suffix);
    }
    // The icon is saved as one file for each size, for instance pennywell-48.png.
    for (const int size : {16, 32, 48, 64, 128})
        ok &= Save(Render(Program, size), folder + QStringLiteral("/pennywell-%1.png").arg(size));
    // Exit code 1 means at least one file was not written; 2, above, a wrong call.
    return ok ? 0 : 1;
}
