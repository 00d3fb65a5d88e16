#pragma once
#include "app/CPWBApp.h"
#include "platform/Clock.h"
#include "store/AccountStore.h"
#include "store/CategoryStore.h"
#include "store/UserDB.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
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

// Where the picture goes: the first argument, else the given path.
inline QString OutputPath(const QString& fallback)
{
    const QStringList arguments = QApplication::arguments();
    return arguments.size() > 1 ? arguments[1] : fallback;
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

// The picture of the window into the file, its path printed; the program's exit code.
inline int Save(QWidget& window, const QString& path)
{
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "%s could not be written\n", qPrintable(path));
        return 1;
    }
    std::printf("%s\n", qPrintable(path));
    return 0;
}

inline void Wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Rows of the demonstration books; each returns its key (-1 when it could not be stored).
inline int Kind(const QString& name, int type, int order = 0)
{
    int key = -1;
    InsertAccType(name, type, order, &key);
    return key;
}

inline int Account(int kind, const QString& name, double money)
{
    _tagAccount account;
    account.kind = kind;
    account.name = name;
    account.money = money;
    int key = -1;
    InsertAccount(&key, account);
    return key;
}

// A major category (major -1) or a minor one under it.
inline int Item(int kind, const QString& name, int major)
{
    int key = -1;
    InsertItem(kind, name, &key, 0, major, -1, QString());
    return key;
}
}
