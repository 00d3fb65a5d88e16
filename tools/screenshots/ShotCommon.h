#pragma once
#include "app/CPWBApp.h"
#include "platform/Clock.h"
#include "store/UserDB.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

// What every screenshot program shares: a throw-away home, the program's names and font, and the
// clock on the day the pictures show.
namespace shots {
// Before the QApplication exists.
inline void PrepareProcess(const QTemporaryDir& home)
{
    qputenv("PENNYWELL_HOME", home.path().toUtf8());
    QCoreApplication::setOrganizationName(QStringLiteral("Coinvale"));
    QCoreApplication::setApplicationName(QStringLiteral("Pennywell"));
}

// Once the QApplication exists.
inline void PrepareApplication()
{
    CPWBApp::PrepareApplication();
    Clock::SetFixed(QDateTime(QDate(2026, 12, 15), QTime(10, 30)));
}

// The demonstration user's empty book (no default categories), open in g_db.
inline bool CreateDemoBook()
{
    UserDBHooks::importDefaultCodes = {};
    if (CreateUserDB(QStringLiteral("가계부"), QStringLiteral("demo-pass")))
        return true;
    std::fprintf(stderr, "the demonstration book could not be made\n");
    return false;
}

inline void Wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
}
