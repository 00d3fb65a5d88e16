#include "app/CPWBApp.h"
#include "app/ProgramHooks.h"
#include "platform/gui/DesktopPlatform.h"
#include "security/ui/SecretStoreKeyring.h"
#include "store/BackupDB.h"

#include <QApplication>
#include <cstring>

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
    QCoreApplication::setOrganizationName(QStringLiteral("Coinvale"));
    QCoreApplication::setApplicationName(QStringLiteral("Pennywell"));
    // Window positions and always-on-top need X11; under Wayland use XWayland unless told otherwise.
    if (!PlatformChosen(argc, argv) && !qEnvironmentVariableIsEmpty("DISPLAY") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    QApplication application(argc, argv);
    CPWBApp::PrepareApplication();
    InstallDesktopPlatform();
    SecretStoreKeyring keyring;
    SetKeyring(&keyring);

    int code = 0;
    {
        CPWBApp theApp(QApplication::arguments());
        theApp.exitBackup = [] { BackupUserDB(); };
        InstallProgramHooks(theApp);
        if (theApp.InitInstance())
            code = QApplication::exec();
        const int exitCode = theApp.ExitInstance();
        if (code == 0)
            code = exitCode;
    }
    SetKeyring(nullptr);
    return code;
}
