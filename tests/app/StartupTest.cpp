#include "app/CPWBApp.h"
#include "platform/AppPaths.h"
#include "platform/COption.h"
#include "platform/InstanceLock.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ShellRecorder.h"

#include <QCoreApplication>
#include <QFile>
#include <QLockFile>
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
    PlantedUpdater() { QFile f(path); f.open(QIODevice::WriteOnly); }
    ~PlantedUpdater() { QFile::remove(path); }
};
}

TEST(Startup, SecondInstanceIsRefusedWhenTheOptionIsOn)
{
    QLockFile other(HomeFolder() + QLatin1Char('/') + CPWBApp::InstanceName() + QStringLiteral(".lock"));
    ASSERT_TRUE(other.tryLock(0));
    ShellRecorder shell;
    MessageBoxRecorder boxes;
    bool exitRan = false;
    QuietApp app({QStringLiteral("pennywell"), QStringLiteral("x")});
    app.exitBackup = [&] { exitRan = true; };
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(boxes.Last(), QStringLiteral("페니웰가 이미 실행되어 있습니다!!"));
    app.ExitInstance();
    EXPECT_TRUE(exitRan);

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
