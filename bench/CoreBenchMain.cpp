// The main of the benchmarks that need no screen: an application for Qt's core, then the
// benchmarks the command line selects.
#include "bench/BenchRun.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
