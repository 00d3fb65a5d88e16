// The main of the benchmarks that make widgets or paint: an application with a screen (offscreen
// unless one is named), then the benchmarks the command line selects.
#include "bench/BenchRun.h"

#include <QApplication>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return RunBenchmarks(argc, argv);
}
