#include "tests/support/PrivateXServer.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/gui/X11Test.h"

#include <QApplication>

namespace {
QString g_noDisplay;
}

const QString& NoX11Display()
{
    return g_noDisplay;
}

// The main of the window tests that need the X11 platform: the whole run is on a private Xvfb
// server, or offscreen (each test skipping) where none starts.
int main(int argc, char** argv)
{
    PrivateXServer server;
    if (server.display.isEmpty()) {
        g_noDisplay = server.failure;
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        qputenv("DISPLAY", server.display.toUtf8());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    NameTestApplication();
    QApplication application(argc, argv);
    return RunAllTests(argc, argv);
}
