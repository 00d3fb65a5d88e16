// The program itself on a virtual X server: the titles the desktop shows are the windows' own
// captions, with nothing appended.
#include "security/ui/CDlgLogin.h"
#include "tests/support/PrivateXServer.h"
#include "tests/support/RunningProcess.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace {
constexpr int kStartMs = 30000;

// The names of the top-level windows of the display.
QStringList WindowTitles(const QString& xwininfo, const QProcessEnvironment& environment)
{
    QProcess query;
    query.setProcessEnvironment(environment);
    query.start(xwininfo, {QStringLiteral("-root"), QStringLiteral("-tree")});
    if (!query.waitForFinished())
        return {};
    static const QRegularExpression line(QStringLiteral("^\\s*0x[0-9a-f]+ \"(.*)\": \\("), QRegularExpression::MultilineOption);
    QStringList titles;
    auto matches = line.globalMatch(QString::fromUtf8(query.readAllStandardOutput()));
    while (matches.hasNext())
        titles << matches.next().captured(1);
    return titles;
}
}

TEST(X11Titles, CaptionsAreTheWindowsOwnTexts)
{
    const QString xwininfo = QStandardPaths::findExecutable(QStringLiteral("xwininfo"));
    if (xwininfo.isEmpty())
        GTEST_SKIP() << "reading titles under X11 needs xwininfo (package x11-utils)";
    const PrivateXServer server;
    if (server.display.isEmpty())
        GTEST_SKIP() << server.failure.toStdString();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), server.display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // A fresh home (this test's own): the login asks for the first user over its own window.
    RunningProcess program;
    program.process.setProcessEnvironment(environment);
    program.process.start(QStringLiteral(PW_PROGRAM_PATH), {QStringLiteral("no-updater")});

    const QString newUser = QStringLiteral("페니웰 새 사용자 생성..");
    QStringList titles;
    const bool shown = QTest::qWaitFor([&] {
        titles = WindowTitles(xwininfo, environment);
        return titles.contains(newUser) || titles.contains(newUser + QStringLiteral(" — 페니웰"));
    }, kStartMs);
    ASSERT_TRUE(shown) << titles.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(titles.contains(newUser)) << titles.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(titles.contains(CDlgLogin::Caption())) << titles.join(QLatin1Char('|')).toStdString();
}
