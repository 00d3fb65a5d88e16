/*
 * Isolates the tests from each other and from the machine. The environment's set-up hangs a
 * listener on googletest, and that listener renews the shared state (home and program folders,
 * clock, options, settings paths) before each test and installs handlers that refuse every prompt,
 * dialog and program start. A test that expects one of these puts its own recorder over the
 * refusing handler while it runs.
 */
#include "tests/support/TestEnvironment.h"

#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/COption.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"
#include "platform/PrintDialog.h"
#include "platform/Shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

namespace {
// Each test gets its own home folder, removed after it.
class FreshHome : public ::testing::EmptyTestEventListener
{
    // Runs before the test's fixture is constructed, so a recorder held by the fixture replaces
    // the handlers set here, not the other way round.
    void OnTestStart(const ::testing::TestInfo&) override
    {
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("PENNYWELL_HOME", QDir(m_home->path()).absolutePath().toUtf8());
        // The installed program's folder, per test: tests that plant files there never collide.
        m_program = std::make_unique<QTemporaryDir>();
        SetProgramFolder(QDir(m_program->path()).absolutePath());
        Clock::Reset();
        ResetAllOptions();
        // Outside a recorder, a message box fails the test: every prompt must be expected.
        SetMessageBoxHandler([](const QString& text, const QString&, unsigned) {
            ADD_FAILURE() << "message box without a recorder: " << text.toStdString();
            return Mb::IdCancel;
        });
        // Each refusal notes a failure without stopping the test, then answers as a cancelled or
        // failed call would, so the tested code carries on down that path.
        Shell::Handler refuse;
        refuse.openUrl = [](const QUrl& url) {
            ADD_FAILURE() << "shell open without a recorder: " << url.toString().toStdString();
            return false;
        };
        refuse.startProgram = [](const QString& program, const QStringList&, const QString&) {
            ADD_FAILURE() << "program start without a recorder: " << program.toStdString();
            return false;
        };
        // Nothing is found on the machine's own search path.
        refuse.findProgram = [](const QString&) { return QString(); };
        Shell::SetHandler(refuse);
        FileDialogs::SetHandler([](const FileDialogs::Request& request) {
            ADD_FAILURE() << "file dialog without a recorder: " << request.caption.toStdString();
            return QString();
        });
        PrintDialog::SetHandler([](QPrinter&, const PrintDialog::Request&) {
            ADD_FAILURE() << "print dialog without a recorder";
            return false;
        });
        // Settings (print settings, dialog sizes) start empty in the test's own folder.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_home->path());
        // QSettings keeps one path for each format, so both are redirected.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_home->path());
    }

    // Runs after the fixture is destroyed, so nothing the fixture owns still needs the folders.
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        ResetAllOptions();
        Clock::Reset();
        // The folder's path is withdrawn before the folder itself is deleted.
        SetProgramFolder(QString());
        m_program.reset();
        m_home.reset();
    }

    // Resetting the pointer deletes the folder and its contents from the disk.
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QTemporaryDir> m_program;
};
}

// The listener list takes ownership of the new object.
void TestEnvironment::SetUp()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshHome);
}

void NameTestApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Coinvale"));
    QCoreApplication::setApplicationName(QStringLiteral("PennywellTest"));
}

// InitGoogleTest takes its own flags out of argv; googletest owns the environment and deletes it.
int RunAllTests(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new TestEnvironment);
    return RUN_ALL_TESTS();
}
