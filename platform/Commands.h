#pragma once

// Command numbers of the main window's menu, toolbar and keys. They keep their historical values
// because other windows post them to the main window (Msg::Command) or receive them from it.
namespace Cmd {
// Panels (the toolbar's first seven buttons and the posted "go to the accounts" command).
constexpr int PanelItem = 32775;
constexpr int PanelCalendar = 32774;
constexpr int PanelAccountKind = 32777;
constexpr int PanelAccount = 32781;
constexpr int PanelTransList = 32785;
constexpr int PanelReport = 32791;
constexpr int PanelBudget = 32795;
// The feedback button opens the board in the browser; its check state follows the feedback panel.
constexpr int Feedback = 32793;
constexpr int Options = 32787;
constexpr int Calculator = 32820;

// "부가기능(&F)"
constexpr int ChangePassword = 32779;
constexpr int Anniversaries = 32797;
constexpr int MemoAdmin = 32803;
constexpr int ExportItems = 32806;
constexpr int ImportItems = 32807;
constexpr int AutoTrans = 32809;
constexpr int Instalments = 32813;
constexpr int Security = 32811;
constexpr int Logout = 32815;
constexpr int AppExit = 57665;

// "도움말(&H)"
constexpr int HelpOnline = 32801;
constexpr int UpdateHistory = 32817;
constexpr int AppAbout = 57664;

// Without a menu entry.
constexpr int SqlConsole = 32783; // Ctrl+Alt+Shift+T
constexpr int FilePrint = 57607;  // passed on to the current panel's window
}
