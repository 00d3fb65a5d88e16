/*
 * Swaps the shell handler for closures that append to this object's lists, and puts the earlier
 * one back on destruction, so nested recorders must end in the reverse order of their creation.
 */
#include "tests/support/ShellRecorder.h"

ShellRecorder::ShellRecorder()
{
    Shell::Handler handler;
    handler.openUrl = [this](const QUrl& url) {
        urls << url.toString();
        return result;
    };
    handler.startProgram = [this](const QString& program, const QStringList& arguments, const QString&) {
        programs << (QStringList{program} + arguments).join(QLatin1Char(' '));
        return result;
    };
    handler.findProgram = [this](const QString& name) {
        return installed.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
    };
    m_previous = Shell::SetHandler(handler);
}

ShellRecorder::~ShellRecorder()
{
    Shell::SetHandler(std::move(m_previous));
}
