#pragma once
#include <QLabel>

// A static text on a light grey field, on one line, centred both ways.
class CStaticEx : public QLabel
{
    Q_OBJECT
public:
    explicit CStaticEx(const QString& text, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    // The text as drawn: a text too long for the field keeps its beginning and ends in "…".
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
