#include "app/ProgramHooks.h"

#include "app/CPWBApp.h"
#include "book/ItemIndex.h"
#include "security/CDlgLogin.h"
#include "store/AccountStore.h"
#include "store/BookSummary.h"
#include "store/DayInfoStore.h"
#include "store/TransferStore.h"
#include "store/UserDB.h"

#include <QGuiApplication>

namespace {
bool RunLogin(bool allowAutoLogin)
{
    CDlgLogin dialog(allowAutoLogin);
    return dialog.exec() == QDialog::Accepted;
}
}

void InstallProgramHooks(CPWBApp& app)
{
    app.loginStep = [] { return RunLogin(true); };
    FrameHooks& hooks = app.frameHooks;
    hooks.relogin = [] { return RunLogin(false); };
    hooks.currentUser = [] { return g_sUser; };
    hooks.loadSpecialDays = [] { LoadDayInfoToCalendar(); };
    // The frame asks for the rebuild only while the auto-completion option is on.
    hooks.reloadItemIndex = [] { ReloadItemIndex(); };
    hooks.clearItemIndex = [] { ClearItemIndex(); };
    hooks.status.periodSummary = [] {
        QString text;
        GetPeriodSummary(text);
        return text;
    };
    hooks.status.fillAccountCombos = [](IComboControl& first, IComboControl& second) {
        FillAccountCombos(&first, &second, nullptr, nullptr);
    };
    // Booked memos become keywords of their category (the store asks only while the option is on).
    TransferStoreHooks::feedItemIndex = [](int type, int minorKey, const QString& memo) {
        AddItemIndexEntry(minorKey, RemoveBlanks(memo), QString(), QString(), type, -1);
    };
    UserDBHooks::isCtrlKeyDown = [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier); };
}
