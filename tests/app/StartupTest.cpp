/*
 * Checks what CPWBApp does at start-up and at exit: the instance lock, the login, the frame, the
 * updater and the exit backup. The tests replace loginStep, frameStep and exitBackup with lambdas,
 * so a path can be taken without the real dialogs, while recorders catch message boxes and started
 * programs. InitInstance tells by its result whether the program goes on, and ExitInstance can
 * follow even after a refusal. Only the termination test calls Run and passes through an event
 * loop.
 */
#include "app/CPWBApp.h"
#include "platform/AppPaths.h"
#include "platform/COption.h"
#include "platform/FileOps.h"
#include "platform/InstanceLock.h"
#include "tests/support/FullDisk.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ShellRecorder.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QLockFile>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <gtest/gtest.h>

namespace {
// A start-up whose later steps succeed without windows.
struct QuietApp : CPWBApp {
    explicit QuietApp(QStringList arguments) : CPWBApp(std::move(arguments))
    {
        loginStep = [] { return true; };
        frameStep = [] { return true; };
    }
};

// The installed updater beside the test program, removed again afterwards.
struct PlantedUpdater {
    QString path = ProgramFolder() + QStringLiteral("/VIRuravo.exe");
    // Opening for writing creates an empty file, which is enough: the tests need the updater to
    // exist, and its start is only recorded.
    PlantedUpdater() { QFile f(path); f.open(QIODevice::WriteOnly); }
    ~PlantedUpdater() { QFile::remove(path); }
};
}

TEST(Startup, SecondInstanceIsRefusedWhenTheOptionIsOn)
{
    // Named from the same home folder and instance name as the program's own lock. It stays held
    // to the end of the test, so both starts meet a taken lock.
    QLockFile other(HomeFolder() + QLatin1Char('/') + CPWBApp::InstanceName() + QStringLiteral(".lock"));
    ASSERT_TRUE(other.tryLock(0));
    ShellRecorder shell;
    MessageBoxRecorder boxes;
    bool exitRan = false;
    QuietApp app({QStringLiteral("pennywell"), QStringLiteral("x")});
    app.exitBackup = [&] { exitRan = true; };
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(boxes.Last(), QStringLiteral("페니웰이 이미 실행되어 있습니다!!"));
    app.ExitInstance();
    EXPECT_TRUE(exitRan);

    // With the option off, the lock that is still taken no longer stops the start.
    g_optOneInstance.SetInt(0);
    boxes.Clear();
    EXPECT_TRUE(app.InitInstance());
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST(Startup, UpdaterStartsOnlyWithoutArgumentsAndWhenInstalled)
{
    ShellRecorder shell;
    {
        QuietApp app({QStringLiteral("pennywell")});
        EXPECT_TRUE(app.InitInstance());
        app.ExitInstance();
        EXPECT_TRUE(shell.programs.isEmpty()) << "no updater is installed";
    }
    // Planted after the first block, which needs the folder without an updater.
    PlantedUpdater updater;
    {
        QuietApp app({QStringLiteral("pennywell"), QStringLiteral("arg")});
        EXPECT_TRUE(app.InitInstance());
        app.ExitInstance();
        EXPECT_TRUE(shell.programs.isEmpty());
    }
    {
        QuietApp app({QStringLiteral("pennywell")});
        EXPECT_TRUE(app.InitInstance());
        app.ExitInstance();
        EXPECT_EQ(shell.programs, QStringList{updater.path + QStringLiteral(" /d")});
    }
    g_optRunAutoupdate.SetInt(0);
    {
        QuietApp app({QStringLiteral("pennywell")});
        EXPECT_TRUE(app.InitInstance());
        app.ExitInstance();
        // The recorder spans all four starts, so the one entry comes from the block before and
        // this start added none.
        EXPECT_EQ(shell.programs.size(), 1);
    }
}

TEST(Startup, FailedLoginEndsTheProgram)
{
    ShellRecorder shell;
    CPWBApp app({QStringLiteral("pennywell"), QStringLiteral("x")});
    bool frameTried = false;
    app.loginStep = [] { return false; };
    app.frameStep = [&] { frameTried = true; return true; };
    EXPECT_FALSE(app.InitInstance());
    EXPECT_FALSE(frameTried);
    app.ExitInstance();
}

TEST(Startup, TerminationRunsTheExitPath)
{
    // A desktop log-out reaches the program as a signal, in the main window or in a dialog.
    for (const bool inDialog : {false, true}) {
        SCOPED_TRACE(inDialog ? "in the login dialog" : "in the main window");
        ShellRecorder shell;
        QuietApp app({QStringLiteral("pennywell"), QStringLiteral("x")});
        QWidget window;
        // The zero timer fires only once an event loop runs, so the signal arrives inside
        // login.exec() or the main loop and not while the step is still setting up.
        const auto terminate = [] { QTimer::singleShot(0, [] { ::raise(SIGTERM); }); };
        if (inDialog) {
            app.loginStep = [&] {
                QDialog login;
                terminate();
                return login.exec() == QDialog::Accepted;
            };
        } else {
            app.frameStep = [&] {
                window.show();
                terminate();
                return true;
            };
        }
        bool exitRan = false;
        app.exitBackup = [&] { exitRan = true; };
        app.Run();
        EXPECT_TRUE(exitRan);
        EXPECT_FALSE(window.isVisible());
        // exit() outside the main loop leaves Qt's quit state set, and every later loop of this
        // process would end at once; a main loop clears it for the tests after this one.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
}

TEST(Startup, LockThatCannotBeMadeIsNamedAndNoSecondInstance)
{
    FullDisk disk;
    if (!disk.Real())
        GTEST_SKIP() << "Qt writes the lock file itself, which the write seam does not reach; a full tmpfs needs mount rights";
    ShellRecorder shell;
    MessageBoxRecorder boxes;
    // Without free space the lock file cannot be written. No other instance holds it, so
    // InitInstance reports the full disk and still returns true.
    disk.LeaveFree(0);
    QuietApp app({QStringLiteral("pennywell"), QStringLiteral("x")});
    EXPECT_TRUE(app.InitInstance());
    app.ExitInstance();
    EXPECT_EQ(boxes.Texts(), QStringList({DiskFullText(HomeFolder() + QLatin1Char('/') + CPWBApp::InstanceName() + QStringLiteral(".lock"))}));
}
