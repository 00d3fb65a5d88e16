/*
 * Runs the selected benchmarks through a console reporter that also counts failed runs, and turns
 * that count into the exit code.
 */
#include "bench/BenchRun.h"

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <vector>

namespace {
class ErrorCountingReporter : public benchmark::ConsoleReporter
{
public:
    using benchmark::ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Counting comes on top of the normal output: the base class still prints every run, the
        // failed ones included.
        for (const Run& run : runs)
            if (run.error_occurred)
                ++errors;
        benchmark::ConsoleReporter::ReportRuns(runs);
    }

    int errors = 0;
};
}

int RunBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    ErrorCountingReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color
                                                         : benchmark::ConsoleReporter::OO_None);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.errors == 0 ? 0 : 1;
}
