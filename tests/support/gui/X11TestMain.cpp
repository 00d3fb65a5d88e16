#include "tests/support/PrivateXServer.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/gui/WidgetHelpers.h"
#include "tests/support/gui/X11Test.h"

#include <QApplication>
#include <cstring>
#include <memory>

namespace {
QString g_noDisplay;

// Listing the tests (their discovery while building) runs none and needs no server.
bool ListsTests(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    }
    return false;
}
}

const QString& NoX11Display()
{
    return g_noDisplay;
}

// The main of the window tests that need the X11 platform: the whole run is on a private Xvfb
// server, or offscreen (each test skipping) where none starts.
int main(int argc, char** argv)
{
    std::unique_ptr<PrivateXServer> server;
    if (!ListsTests(argc, argv))
        server = std::make_unique<PrivateXServer>();
    if (!server || server->display.isEmpty()) {
        g_noDisplay = server ? server->failure : QStringLiteral("only the tests' names are listed");
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        qputenv("DISPLAY", server->display.toUtf8());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    NameTestApplication();
    QApplication application(argc, argv);
    widget_helpers::CancelPendingHandlersAfterEachTest();
    return RunAllTests(argc, argv);
}
