/*
 * Routes every chooser through Choose, which builds on one shared handler: the Get functions only
 * fill in a Request with the matching mode.
 */
#include "platform/FileDialogs.h"

namespace {
FileDialogs::Handler& Current()
{
    static FileDialogs::Handler handler;
    return handler;
}
}

namespace FileDialogs {
QString Choose(const Request& request)
{
    return Current() ? Current()(request) : QString();
}

// The braces fill Request's fields in declaration order and leave defaultSuffix empty; a caller
// that needs a suffix passes its own Request to Choose.
QString GetSaveFileName(const QString& caption, const QString& start, const QString& filter)
{
    return Choose({Mode::Save, caption, start, filter});
}

QString GetOpenFileName(const QString& caption, const QString& start, const QString& filter)
{
    return Choose({Mode::Open, caption, start, filter});
}

QString GetExistingFolder(const QString& caption, const QString& start)
{
    return Choose({Mode::Folder, caption, start, QString()});
}

Handler SetHandler(Handler handler)
{
    Handler previous = std::move(Current());
    Current() = std::move(handler);
    return previous;
}
}
