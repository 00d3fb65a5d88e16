#pragma once
#include <QString>
#include <functional>

// The one way the system asks or tells the user something in a box. A handler can be installed
// (the program installs a QMessageBox one; tests install a recorder).
namespace Mb {
// Buttons and icon, combined with |.
constexpr unsigned Ok = 0x0, OkCancel = 0x1, YesNoCancel = 0x3, YesNo = 0x4, ButtonMask = 0xF;
constexpr unsigned IconError = 0x10, IconQuestion = 0x20, IconWarning = 0x30, IconInformation = 0x40, IconMask = 0xF0;
// Answers. A box closed with its title-bar button or Esc answers IdCancel (IdOk when OK is its
// only button): closing a question answers neither "Yes" nor "No".
constexpr int IdOk = 1, IdCancel = 2, IdYes = 6, IdNo = 7;
}

// Title of every message box unless one is given.
QString AppTitle();
// What a command whose window is not built yet says.

using MessageBoxHandler = std::function<int(const QString& text, const QString& title, unsigned flags)>;

int ShowMessage(const QString& text, unsigned flags = Mb::Ok, const QString& title = QString());
// Returns the previous handler; an empty handler restores the default (which writes to stderr and answers the default button).
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
