#pragma once
#include <QPoint>

struct _XDisplay;

// The pointer of the X display, moved and its left button pressed through the XTest extension,
// as a hand on the mouse would: the events come from the server, not from Qt.
class XTestPointer
{
public:
    XTestPointer();
    ~XTestPointer();
    XTestPointer(const XTestPointer&) = delete;
    XTestPointer& operator=(const XTestPointer&) = delete;

    // False when there is no display or it has no XTest.
    bool IsUsable() const;
    void MoveTo(QPoint screen);
    void LeftButton(bool down);

private:
    _XDisplay* m_display;
};
