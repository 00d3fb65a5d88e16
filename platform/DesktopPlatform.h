#pragma once

// Installs the desktop's message boxes, file and print dialogs and URL opener (the program calls this once a
// QApplication exists; tests keep their recorders).
void InstallDesktopPlatform();
