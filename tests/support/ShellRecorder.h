#pragma once
#include "platform/Shell.h"

#include <QStringList>

// Records what would be opened or started, and starts nothing.
class ShellRecorder
{
public:
    ShellRecorder();
    ~ShellRecorder();
    ShellRecorder(const ShellRecorder&) = delete;
    ShellRecorder& operator=(const ShellRecorder&) = delete;

    QStringList urls;
    // Program, then its arguments, joined by spaces.
    QStringList programs;
    bool result = true;
    // The programs found on the search path, each as "/usr/bin/<name>".
    QStringList installed;

private:
    Shell::Handler m_previous;
};
