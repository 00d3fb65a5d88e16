#pragma once
#include <QString>
#include <functional>

// Choosing a file to open or save, or a folder. The program installs the desktop's dialogs;
// tests install a recorder that answers from a queue. Every chooser returns the chosen path, or
// an empty text when the user cancelled.
namespace FileDialogs {
enum class Mode { Open, Save, Folder };

struct Request {
    Mode mode = Mode::Open;
    QString caption;
    // The folder or file the dialog starts at; empty: the dialog's own choice.
    QString start;
    // Filters in Qt's form ("텍스트 파일 (*.txt);;모든 파일 (*)"); empty: every file.
    QString filter;
    // Save: added to a name typed without an extension (before the overwrite question).
    QString defaultSuffix = {};
};

using Handler = std::function<QString(const Request&)>;

QString Choose(const Request& request);
// A save dialog asks before an existing file is overwritten.
QString GetSaveFileName(const QString& caption, const QString& start = QString(), const QString& filter = QString());
QString GetOpenFileName(const QString& caption, const QString& start = QString(), const QString& filter = QString());
QString GetExistingFolder(const QString& caption, const QString& start = QString());
// Returns the previous handler. Without one every chooser answers as cancelled.
Handler SetHandler(Handler handler);
}
