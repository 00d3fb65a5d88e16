/*
 * Sends each desktop action to its own optional function in one shared handler; without it,
 * programs are started and found through Qt and opening a URL gives false.
 */
#include "platform/Shell.h"

#include <QProcess>
#include <QStandardPaths>

namespace {
Shell::Handler& Current()
{
    static Shell::Handler handler;
    return handler;
}
}

namespace Shell {
bool OpenUrl(const QUrl& url)
{
    if (Current().openUrl)
        return Current().openUrl(url);
    return false;
}

bool StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    if (Current().startProgram)
        return Current().startProgram(program, arguments, workingFolder);
    return QProcess::startDetached(program, arguments, workingFolder);
}

QString FindProgram(const QString& name)
{
    if (Current().findProgram)
        return Current().findProgram(name);
    return QStandardPaths::findExecutable(name);
}

Handler SetHandler(Handler handler)
{
    Handler previous = std::move(Current());
    // Replaces all three functions at once, so a field left empty falls back to its default.
    Current() = std::move(handler);
    return previous;
}
}
