#include "tests/support/TestEnvironment.h"
#include "tests/support/gui/WidgetHelpers.h"

#include <QApplication>

namespace {
// The handlers a test left waiting for a window end with it.
class EndPendingHandlers : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo&) override { widget_helpers::CancelPendingHandlers(); }
};
}

// The main of the window tests.
int main(int argc, char** argv)
{
    // Test discovery runs the binary without the test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    NameTestApplication();
    QApplication application(argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new EndPendingHandlers);
    return RunAllTests(argc, argv);
}
