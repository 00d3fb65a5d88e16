#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>

// The main of the tests of the rules: no GUI, so a rule that reaches up into a window fails to build.
int main(int argc, char** argv)
{
    NameTestApplication();
    QCoreApplication application(argc, argv);
    return RunAllTests(argc, argv);
}
