/*
 * Passes each file request to the one installed handler; with none, it notes the title on stderr
 * and answers as cancelled. SetHandler hands back the old handler so it can be restored.
 */
#include "platform/FileDialog.h"

#include <cstdio>

namespace {
FileDialog::Handler& Current()
{
    static FileDialog::Handler handler;
    return handler;
}
}

namespace FileDialog {
QString Ask(const Request& request)
{
    if (Current())
        return Current()(request);
    std::fprintf(stderr, "[file dialog] %s: no dialog installed, cancelled\n", request.title.toUtf8().constData());
    return QString();
}

Handler SetHandler(Handler handler)
{
    Handler previous = std::move(Current());
    Current() = std::move(handler);
    return previous;
}
}
