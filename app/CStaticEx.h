#pragma once
#include <QLabel>

// A static text on a light grey field, on one line, centred both ways.
class CStaticEx : public QLabel
{
    Q_OBJECT
public:
    explicit CStaticEx(const QString& text, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
