#pragma once
#include <QString>
#include <functional>

// The one way the system asks for a file to open or save. The program installs the desktop's
// dialog; tests install a recorder that answers with a path.
namespace FileDialog {
struct Request {
    bool save = true;
    QString title;
    // Folder and proposed name the dialog starts with (either may be empty).
    QString folder;
    QString fileName;
    // Qt filter text ("텍스트 (*.txt);;모든 파일 (*)"); empty lists every file.
    QString filter;
    // Added to a name typed without an extension.
    QString defaultSuffix;
};

using Handler = std::function<QString(const Request& request)>;

// The chosen path; empty when the user cancelled.
QString Ask(const Request& request);
// Returns the previous handler; an empty handler restores the default (which cancels).
Handler SetHandler(Handler handler);
}
