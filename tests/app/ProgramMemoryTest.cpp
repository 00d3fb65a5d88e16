// The program itself, started as a user would start it: its memory, which holds the passwords and
// the vault's codes, is never written into a core dump.
#include "tests/support/RunningProcess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int kStartMs = 30000;
// Who the program runs as when the test runs as root: the system's unprivileged user.
constexpr uid_t kNobody = 65534;
constexpr int kNoSwitch = 126;

// The owner of a process's entries in /proc. The kernel gives them to root while the process may
// not dump its memory; otherwise they are the process's own user's.
uid_t ProcOwner(qint64 pid)
{
    struct stat info {};
    const QByteArray path = QByteArrayLiteral("/proc/") + QByteArray::number(pid) + QByteArrayLiteral("/status");
    return stat(path.constData(), &info) == 0 ? info.st_uid : static_cast<uid_t>(-1);
}

// A copy of the program that the unprivileged user can reach: the build may lie in a folder only
// its owner enters (a clone in a home or a private temporary folder).
bool CopyProgramFor(const QTemporaryDir& folder, uid_t user, QString* copy)
{
    *copy = folder.filePath(QStringLiteral("pennywell"));
    return chown(QFile::encodeName(folder.path()).constData(), user, user) == 0
        && QFile::copy(QStringLiteral(PW_PROGRAM_PATH), *copy)
        && QFile::setPermissions(*copy, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
}
}

TEST(ProgramMemory, TheRunningProgramCannotBeDumped)
{
    // Root owns the entries of a root process anyway: the program then runs as an ordinary user.
    const bool asRoot = geteuid() == 0;
    QTemporaryDir home;
    QTemporaryDir programFolder;
    ASSERT_TRUE(home.isValid() && programFolder.isValid());
    QString programPath = QStringLiteral(PW_PROGRAM_PATH);
    if (asRoot) {
        ASSERT_EQ(chown(QFile::encodeName(home.path()).constData(), kNobody, kNobody), 0);
        ASSERT_TRUE(CopyProgramFor(programFolder, kNobody, &programPath));
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PENNYWELL_HOME"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    RunningProcess program;
    program.process.setProcessEnvironment(environment);
    if (asRoot) {
        program.process.setChildProcessModifier([] {
            if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
                _exit(kNoSwitch);
        });
    }
    program.process.start(programPath, {QStringLiteral("no-updater")});
    ASSERT_TRUE(program.process.waitForStarted(kStartMs));

    // Past the start of main once it holds its instance lock in its home.
    const bool started = QTest::qWaitFor([&] {
        return program.process.state() == QProcess::NotRunning
            || !QDir(home.path()).entryList({QStringLiteral("*.lock")}, QDir::Files | QDir::Hidden).isEmpty();
    }, kStartMs);
    if (program.process.state() == QProcess::NotRunning && program.process.exitCode() == kNoSwitch)
        GTEST_SKIP() << "this test runs as root and cannot start the program as an ordinary user";
    ASSERT_TRUE(started && program.process.state() == QProcess::Running) << program.process.readAllStandardError().toStdString();
    EXPECT_EQ(ProcOwner(program.process.processId()), 0U) << "the program's memory may be dumped";
}
