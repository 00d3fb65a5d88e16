#pragma once
#include "app/CChildView.h"
#include "app/CStatusBarCtrlEx.h"

#include <QString>
#include <functional>

// What the main window needs from the rest of the program. A hook left empty is done without:
// the caption names no user, the status bar stays empty, log-out says it is not available.
struct FrameHooks {
    // The id of the logged-in user.
    std::function<QString()> currentUser;
    // The login dialog in its log-out form; true once another (or the same) user logged in and
    // that user's book is open.
    std::function<bool()> relogin;
    // After each login: the special days of the user into the calendar's tables.
    std::function<void()> loadSpecialDays;
    // The category auto-completion index: rebuilt from the book, emptied at close.
    std::function<void()> reloadItemIndex;
    std::function<void()> clearItemIndex;
    // Closes every open vault window (before another user logs in).
    std::function<void()> closeVaults;
    // Offers the scheduled transactions due today; true when the dialog was shown.
    std::function<bool()> offerDueSchedules;
    // Whether an internet connection exists (the program's own check when empty).
    std::function<bool()> isOnline;
    StatusSource status;
    // The view's panels (the program's own when empty).
    CChildView::PanelFactory makePanel;
};
