#include "app/CPWBApp.h"
#include "book/ItemIndex.h"
#include "platform/DesktopPlatform.h"
#include "store/BackupDB.h"
#include "store/TransferStore.h"

#include <QApplication>
#include <QFont>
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
    QApplication::setApplicationDisplayName(QStringLiteral("페니웰"));
    QApplication::setFont(QFont(QStringLiteral("NanumGothic"), 9));
    InstallDesktopPlatform();
    // Booked memos become keywords of their category in the completion index.
    TransferStoreHooks::feedItemIndex = [](int type, int minorKey, const QString& memo) {
        AddItemIndexEntry(minorKey, RemoveBlanks(memo), QString(), QString(), type, -1);
    };

    int code = 0;
    {
        CPWBApp theApp(QApplication::arguments());
        theApp.exitBackup = [] { BackupUserDB(); };
        if (theApp.InitInstance())
            code = QApplication::exec();
        const int exitCode = theApp.ExitInstance();
        if (code == 0)
            code = exitCode;
    }
    return code;
}
