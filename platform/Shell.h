#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

// Opening files and pages, and starting programs. Programs get an argument list, never a shell
// string. Tests install a recorder instead of the desktop.
namespace Shell {
struct Handler {
    std::function<bool(const QUrl&)> openUrl;
    std::function<bool(const QString& program, const QStringList& arguments, const QString& workingFolder)> startProgram;
    std::function<QString(const QString& name)> findProgram;
};

bool OpenUrl(const QUrl& url);
bool StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder = QString());
// The full path of the program of that name on the search path; empty when there is none.
QString FindProgram(const QString& name);
// Returns the previous handler.
Handler SetHandler(Handler handler);
}
