#include "app/CPWBApp.h"

#include "app/CAboutDlg.h"
#include "app/CMainFrame.h"
#include "controls/CDlgHelp.h"
#include "platform/AppPaths.h"
#include "platform/COption.h"
#include "platform/InstanceLock.h"
#include "platform/MessageBox.h"
#include "platform/Shell.h"
#include "platform/TerminationWatch.h"
#include "platform/gui/DesktopPlatform.h"
#include "res/Resources.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>

void CPWBApp::PrepareApplication()
{
    QApplication::setFont(ProgramFont());
    InstallQtTranslations();
    // Windows without a parent (the entry dialog, the vault, the help window, their message
    // boxes) carry the program's icon as the frame does.
    QApplication::setWindowIcon(ProgramIcon());
}

QIcon CPWBApp::ProgramIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128})
        icon.addFile(Res::ProgramIcon(size), QSize(size, size));
    return icon;
}

CPWBApp::CPWBApp(QStringList arguments) : m_arguments(std::move(arguments)) {}

CPWBApp::~CPWBApp() = default;

bool CPWBApp::InitInstance()
{
    // A lock that could not be made (a full disk) is no second instance: the cause is named and
    // the exclusive opening of the books keeps two instances off one book.
    QString lockFailure;
    if (g_optOneInstance.IsOn() && !IsFirstInstance(InstanceName(), &lockFailure)) {
        ShowMessage(QStringLiteral("페니웰이 이미 실행되어 있습니다!!"));
        return false;
    }
    if (!lockFailure.isEmpty())
        ShowMessage(lockFailure);
    if (startupChecks)
        startupChecks();
    if (m_arguments.size() <= 1 && g_optRunAutoupdate.IsOn())
        StartUpdater();
    // The charts are linked in: nothing to install. Settings live under "Coinvale", set in main().

    if (loginStep && !loginStep())
        return false;
    // Due dates use the holidays even before the calendar is shown.
    if (frameHooks.loadSpecialDays)
        frameHooks.loadSpecialDays();
    return frameStep ? frameStep() : CreateMainFrame();
}

bool CPWBApp::CreateMainFrame()
{
    auto frame = std::make_unique<CMainFrame>(frameHooks);
    if (!frame->Create())
        return false;
    m_pMainWnd = std::move(frame);
    // Vault windows of their own must not keep the program running.
    QObject::connect(m_pMainWnd.get(), &CMainFrame::closed, QCoreApplication::instance(), &QCoreApplication::quit,
                     Qt::QueuedConnection);
    m_pMainWnd->ShowWithSavedPlacement();
    return true;
}

int CPWBApp::Run()
{
    int code = 0;
    {
        const TerminationWatch watch([] {
            QApplication::closeAllWindows();
            QCoreApplication::exit(0);
        });
        if (InitInstance())
            code = QApplication::exec();
    }
    const int exitCode = ExitInstance();
    return code == 0 ? exitCode : code;
}

int CPWBApp::ExitInstance()
{
    if (exitBackup)
        exitBackup();
    CDlgHelp::DestroyInstance();
    ReleaseInstanceLock();
    return 0;
}

void CPWBApp::OnAppAbout()
{
    CAboutDlg dialog;
    dialog.exec();
}

void CPWBApp::StartUpdater()
{
    // Only the installed program's own folder: a file planted in the writable home never runs.
    const QString updater = ProgramFolder() + QStringLiteral("/VIRuravo.exe");
    if (!QFileInfo(updater).isFile())
        return;
    Shell::StartProgram(updater, {QStringLiteral("/d")}, QDir::currentPath());
}
