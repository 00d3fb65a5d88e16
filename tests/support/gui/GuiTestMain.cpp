#include "tests/support/TestEnvironment.h"
#include "tests/support/gui/WidgetHelpers.h"

#include <QApplication>

// The main of the window tests.
int main(int argc, char** argv)
{
    // Test discovery runs the binary without the test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    NameTestApplication();
    QApplication application(argc, argv);
    widget_helpers::CancelPendingHandlersAfterEachTest();
    return RunAllTests(argc, argv);
}
