#pragma once
#include "app/CPWBApp.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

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

inline void Wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
}
