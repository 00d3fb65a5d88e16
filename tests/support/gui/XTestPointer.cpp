/*
 * Sends pointer events over its own connection to the display that DISPLAY names. IsUsable must
 * have returned true before MoveTo or LeftButton is called.
 */
#include "tests/support/gui/XTestPointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

XTestPointer::XTestPointer() : m_display(XOpenDisplay(nullptr)) {}

XTestPointer::~XTestPointer()
{
    if (m_display) {
        // Never leave the button held for what runs next.
        LeftButton(false);
        XCloseDisplay(m_display);
    }
}

bool XTestPointer::IsUsable() const
{
    int event = 0, error = 0, major = 0, minor = 0;
    return m_display && XTestQueryExtension(m_display, &event, &error, &major, &minor);
}

void XTestPointer::MoveTo(QPoint screen)
{
    // Screen -1 is the one the pointer is on. Xlib buffers requests, so without the flush the move
    // could wait unsent.
    XTestFakeMotionEvent(m_display, -1, screen.x(), screen.y(), CurrentTime);
    XFlush(m_display);
}

void XTestPointer::LeftButton(bool down)
{
    XTestFakeButtonEvent(m_display, 1, down ? True : False, CurrentTime);
    XFlush(m_display);
}
