#include "app/CPWBApp.h"
#include "app/ProgramHooks.h"
#include "platform/gui/DesktopPlatform.h"
#include "security/ui/SecretStoreKeyring.h"
#include "store/BackupDB.h"
#include "store/UserDB.h"

#include <QApplication>
#include <cstring>
#include <sys/prctl.h>

namespace {
bool PlatformChosen(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strncmp(argv[i], "-platform=", 10) == 0)
            return true;
    }
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}
}

int main(int argc, char** argv)
{
    // The passwords and the vault's decrypted codes live in this process's memory: no core dump
    // may carry them (a piped core pattern ignores a zero core limit), nor may another process of
    // the user read the memory.
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    QCoreApplication::setOrganizationName(QStringLiteral("Coinvale"));
    QCoreApplication::setApplicationName(QStringLiteral("Pennywell"));
    // Window positions and always-on-top need X11; under Wayland use XWayland unless told otherwise.
    if (!PlatformChosen(argc, argv) && !qEnvironmentVariableIsEmpty("DISPLAY") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    // The updater's rule looks at the command line as given: Qt takes its own options out of it.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QApplication application(argc, argv);
    CPWBApp::PrepareApplication();
    InstallDesktopPlatform();
    SecretStoreKeyring keyring;
    SetKeyring(&keyring);

    int code = 0;
    {
        CPWBApp theApp(arguments);
        theApp.exitBackup = [] { BackupUserDB(); };
        theApp.startupChecks = [] {
            RemoveLeftoverBooks();
            ReportFailedExitBackup();
        };
        InstallProgramHooks(theApp);
        code = theApp.Run();
    }
    SetKeyring(nullptr);
    return code;
}
