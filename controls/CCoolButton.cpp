/*
 * Paints a flat push button by itself and switches it to a link look while the pointer is over it.
 * The enter, leave and change events all go through SetHovered, which sets the flag, the cursor
 * and a repaint together; paintEvent then only reads the flag.
 */
#include "controls/CCoolButton.h"

#include <QEnterEvent>
#include <QPainter>
#include <qdrawutil.h>

CCoolButton::CCoolButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    setFlat(true);
    setAttribute(Qt::WA_Hover);
}

// The guards keep each part within 0 to 255. Blue rises only when red and green, already lowered,
// are nearly 0: 240,240,240 becomes 238,238,240, while black becomes 0,0,2.
QColor CCoolButton::BackgroundColor(const QColor& buttonFace)
{
    int red = buttonFace.red();
    int green = buttonFace.green();
    int blue = buttonFace.blue();
    if (red > 1)
        red -= 2;
    if (green > 1)
        green -= 2;
    if (red < 3 && green < 3 && blue < 253)
        blue += 2;
    return QColor(red, green, blue);
}

void CCoolButton::SetHovered(bool hovered)
{
    if (m_bHovered == hovered)
        return;
    m_bHovered = hovered;
    if (hovered)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    update();
}

void CCoolButton::enterEvent(QEnterEvent* event)
{
    QPushButton::enterEvent(event);
    if (isEnabled())
        SetHovered(true);
}

void CCoolButton::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    SetHovered(false);
}

void CCoolButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    // Disabling under the pointer need not bring a leave event, so the hand cursor and the hover
    // flag are cleared here.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        SetHovered(false);
}

void CCoolButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& pal = palette();
    const QRect area = rect();
    painter.fillRect(area, BackgroundColor(pal.color(QPalette::Button)));

    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    if (!isEnabled()) {
        // Embossed: a light copy 2 pixels down and right, the grey text over it.
        painter.setPen(pal.color(QPalette::Light));
        painter.drawText(area.translated(2, 2), flags, text());
        painter.setPen(pal.color(QPalette::Disabled, QPalette::ButtonText));
        painter.drawText(area, flags, text());
        return;
    }
    if (m_bHovered) {
        // The frame is drawn sunken while the button is held down and raised otherwise.
        qDrawShadeRect(&painter, area, pal, isDown(), 1);
        QFont underlined = font();
        underlined.setUnderline(true);
        painter.setFont(underlined);
        painter.setPen(QColor(0, 0, 255));
    } else {
        painter.setPen(pal.color(QPalette::ButtonText));
    }
    painter.drawText(area, flags, text());
}
