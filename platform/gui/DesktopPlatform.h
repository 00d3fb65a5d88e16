#pragma once

// Installs the desktop's message boxes, file and print dialogs and URL opener (the program calls this once a
// QApplication exists; tests keep their recorders).
void InstallDesktopPlatform();
// Loads Qt's own Korean texts (buttons of message boxes, the file, print and font dialogs); false
// when the translation file is missing. Loading twice loads once.
bool InstallQtTranslations();
