#pragma once
#include <QString>
#include <memory>

class QMessageBox;
class QWidget;

// Installs the desktop's message boxes, file and print dialogs and URL opener (the program calls this once a
// QApplication exists; tests keep their recorders).
void InstallDesktopPlatform();
// Loads Qt's own Korean texts (buttons of message boxes, the file, print and font dialogs); false
// when the translation file is missing. Loading twice loads once.
bool InstallQtTranslations();
// The box the desktop shows for a prompt (flags as for ShowMessage), made but not shown: at least as wide
// as its title needs in a title bar.
std::unique_ptr<QMessageBox> NewMessageBox(const QString& text, const QString& title, unsigned flags, QWidget* parent = nullptr);
