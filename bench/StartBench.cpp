// Figures for the start of the program on the book of 100,000 transactions: a fresh process logs
// the book's user in, opens the main window and ends once the window's first events are handled.
// Its time from launch to exit, the processor time it took ("cpu_ms", user and system, which a
// busy machine does not stretch) and its peak resident memory ("peak_MiB", as the system counts it
// for the whole process) are what a user's start costs.
#include "app/CPWBApp.h"
#include "app/ProgramHooks.h"
#include "bench/BenchBook.h"
#include "bench/BenchRun.h"
#include "platform/MessageBox.h"
#include "store/CADODatabase.h"
#include "store/UserDB.h"

#include <QApplication>
#include <QSettings>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {
const char* const kStartOption = "--start-on-bench-book";

// The program's start in this process, on the book of the home folder PENNYWELL_HOME names.
int StartProgram(int argc, char** argv)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Coinvale"));
    QCoreApplication::setApplicationName(QStringLiteral("PennywellBench"));
    QApplication application(argc, argv);
    const QString home = qEnvironmentVariable("PENNYWELL_HOME");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home);
    // A prompt would wait for a click that never comes: it ends the run as a failure.
    SetMessageBoxHandler([](const QString& text, const QString&, unsigned) {
        std::fprintf(stderr, "unexpected message: %s\n", qUtf8Printable(text));
        std::fflush(stderr);
        std::_Exit(3);
        return 0;
    });
    CPWBApp::PrepareApplication();
    CPWBApp theApp(QStringList{QString::fromLocal8Bit(argv[0])});
    InstallProgramHooks(theApp);
    theApp.loginStep = [] {
        if (!OpenUserDB(QString::fromLatin1(BenchBook::kUser), QString::fromLatin1(BenchBook::kPassword)))
            return false;
        InstallBookCalData();
        // Two rounds of the loop: the second is queued behind what showing the window posted.
        QMetaObject::invokeMethod(
            qApp, [] { QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection); },
            Qt::QueuedConnection);
        return true;
    };
    const bool started = theApp.Run() == 0 && theApp.MainFrame();
    return started ? 0 : 1;
}

struct BookOnDisk {
    BenchBook book;
    BookOnDisk() { g_db.Close(); }
};

// Each iteration is one start of a fresh process.
void BM_StartOnBook(benchmark::State& state)
{
    static BookOnDisk disk;
    if (!disk.book.Ok()) {
        state.SkipWithError("book not filled");
        return;
    }
    char self[] = "/proc/self/exe";
    char option[64];
    std::strncpy(option, kStartOption, sizeof option - 1);
    option[sizeof option - 1] = '\0';
    char* const childArgv[] = {self, option, nullptr};
    long peakKiB = 0;
    double cpuMs = 0;
    for (auto _ : state) {
        pid_t child = 0;
        if (posix_spawn(&child, self, nullptr, nullptr, childArgv, environ) != 0) {
            state.SkipWithError("the program could not be started");
            return;
        }
        int status = 0;
        rusage usage {};
        if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program did not start on the book");
            return;
        }
        peakKiB = std::max(peakKiB, usage.ru_maxrss);
        for (const timeval& t : {usage.ru_utime, usage.ru_stime})
            cpuMs += static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
    }
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
    state.counters["cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartOnBook)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && std::strcmp(argv[1], kStartOption) == 0)
        return StartProgram(argc, argv);
    QCoreApplication application(argc, argv);
    return RunBenchmarks(argc, argv);
}
