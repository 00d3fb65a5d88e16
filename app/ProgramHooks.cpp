#include "app/ProgramHooks.h"

#include "app/CPWBApp.h"
#include "book/CTransferCalData.h"
#include "book/CalDataSource.h"
#include "book/ItemIndex.h"
#include "book/ui/CDlgAutoTrans.h"
#include "book/ui/CDlgMemo.h"
#include "controls/CDlgTest.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "security/ui/CDlgLogin.h"
#include "security/ui/CDlgSecurity.h"
#include "store/AccountStore.h"
#include "store/BookSummary.h"
#include "store/DayInfoStore.h"
#include "store/TransferStore.h"
#include "store/UserDB.h"

#include <QApplication>
#include <QGuiApplication>

namespace {
bool RunLogin(bool allowAutoLogin)
{
    CDlgLogin dialog(allowAutoLogin);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    InstallBookCalData();
    return true;
}
}

void InstallBookCalData()
{
    static CTransferCalData* data = nullptr;
    if (data) {
        data->Reload();
    } else {
        // Lives to the end of the program: calendars keep a pointer to it.
        static CTransferCalData book;
        data = &book;
    }
    SetCalData(data);
}

void InstallProgramHooks(CPWBApp& app)
{
    app.loginStep = [] { return RunLogin(true); };
    FrameHooks& hooks = app.frameHooks;
    // The due list of the user before must not stay open behind the next login.
    hooks.relogin = [] {
        CDlgAutoTrans::CloseDueSchedules();
        return RunLogin(false);
    };
    hooks.offerDueSchedules = [] { return CDlgAutoTrans::OfferDueSchedules(qobject_cast<QWidget*>(MainFrameObject())); };
    hooks.currentUser = [] { return g_sUser; };
    hooks.loadSpecialDays = [] { LoadDayInfoToCalendar(); };
    // The frame asks for the rebuild only while the auto-completion option is on.
    hooks.reloadItemIndex = [] { ReloadItemIndex(); };
    hooks.clearItemIndex = [] { ClearItemIndex(); };
    hooks.closeVaults = [] { CDlgSecurity::CloseAll(); };
    // A summary that cannot be read is told and shows nothing rather than sums of 0.
    hooks.status.periodSummary = [] {
        QString text;
        if (!GetPeriodSummary(text))
            ShowMessage(SumReadFailureText(), Mb::Ok | Mb::IconWarning);
        return text;
    };
    hooks.status.fillAccountCombos = [](IComboControl& first, IComboControl& second) {
        FillAccountCombos(&first, &second, nullptr, nullptr);
    };
    // Booked memos become keywords of their category (the store asks only while the option is on).
    TransferStoreHooks::feedItemIndex = [](int type, int minorKey, const QString& memo) {
        AddItemIndexEntry(minorKey, RemoveBlanks(memo), QString(), QString(), type, -1);
    };
    CTransferCalData::SetMemoEditor([](int year, int month, int day) {
        CDlgMemo dialog(true, QApplication::activeWindow());
        dialog.m_nYear = year;
        dialog.m_nMonth = month;
        dialog.m_nDay = day;
        return dialog.exec() == QDialog::Accepted;
    });
    UserDBHooks::isCtrlKeyDown = [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier); };
    // A book whose upgrade failed, opened for repair by hand.
    UserDBHooks::openSqlConsole = [] {
        CDlgTest console(QApplication::activeWindow());
        console.exec();
    };
}
