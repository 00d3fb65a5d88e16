#pragma once

class CPWBApp;

// Connects the start-up, the main window and the user books to the login, the calendar's special
// days and the category auto-completion.
void InstallProgramHooks(CPWBApp& app);
// After each login: the calendar shows the logged-in user's book. The book's data source is made
// at the first login (it loads from the open book) and reloaded at each later one.
void InstallBookCalData();
