/*
 * Routes message boxes to one process-wide handler, or to stderr with a fixed answer while none is
 * installed.
 */
#include "platform/MessageBox.h"

#include <cstdio>

namespace {
int DefaultHandler(const QString& text, const QString& title, unsigned flags)
{
    std::fprintf(stderr, "[%s] %s\n", title.toUtf8().constData(), text.toUtf8().constData());
    // The mask drops the icon bits: YesNo with IconQuestion is 0x24 and leaves 0x4.
    switch (flags & Mb::ButtonMask) {
    case Mb::YesNo:
    case Mb::YesNoCancel:
        return Mb::IdYes;
    default:
        return Mb::IdOk;
    }
}

MessageBoxHandler& Handler()
{
    static MessageBoxHandler handler;
    return handler;
}
}

QString AppTitle()
{
    return QStringLiteral("페니웰");
}

int ShowMessage(const QString& text, unsigned flags, const QString& title)
{
    const QString t = title.isEmpty() ? AppTitle() : title;
    if (Handler())
        return Handler()(text, t, flags);
    return DefaultHandler(text, t, flags);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    // Moved out before the slot is overwritten, so the caller can reinstall it later.
    MessageBoxHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}
