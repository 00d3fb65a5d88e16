#pragma once

class CPWBApp;

// Connects the start-up, the main window and the user books to the login, the calendar's special
// days and the category auto-completion.
void InstallProgramHooks(CPWBApp& app);
