#pragma once
#include <QPushButton>

// A flat button that looks like a hyperlink (blue, underlined, framed) while the mouse is over it.
class CCoolButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CCoolButton(const QString& text, QWidget* parent = nullptr);

    bool IsHovered() const { return m_bHovered; }
    // The face colour shifted slightly, so the button stands apart from the dialog.
    static QColor BackgroundColor(const QColor& buttonFace);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void SetHovered(bool hovered);

    bool m_bHovered = false;
};
