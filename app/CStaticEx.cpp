#include "app/CStaticEx.h"

#include <QPainter>

CStaticEx::CStaticEx(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setAlignment(Qt::AlignCenter);
}

QSize CStaticEx::minimumSizeHint() const
{
    // The text may be cut rather than push the balance combos out of the bar.
    return {0, QLabel::minimumSizeHint().height()};
}

QString CStaticEx::ShownText() const
{
    // Centred text wider than the field would lose both its ends.
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void CStaticEx::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(192, 192, 192));
    drawFrame(&painter);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(contentsRect(), Qt::AlignCenter | Qt::TextSingleLine, ShownText());
}
