#include "store/BackupDB.h"

#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/COption.h"
#include "store/CADODatabase.h"
#include "store/UserDB.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

bool BackupUserDB()
{
    if (!g_optBackupMDB.IsOn())
        return false;
    // The book is held exclusively while open.
    g_db.Close();
    const QString folder = GetAppPath(QStringLiteral("BackupDB"));
    QDir dir(folder);
    dir.mkpath(QStringLiteral("."));

    // Only this user's copies: "kim_20080305.mdb" belongs to kim, "kim_x_20080305.mdb" does not.
    const QRegularExpression own(QLatin1Char('^') + QRegularExpression::escape(g_sUser) + QStringLiteral("_[0-9]{8}\\.mdb$"));
    QStringList existing = dir.entryList(QDir::Files).filter(own);

    const QDate today = Clock::Today();
    const QString name = g_sUser + QString::asprintf("_%04d%02d%02d.mdb", today.year(), today.month(), today.day());
    // Written under a temporary name and renamed: a failed copy never spoils the day's good one.
    if (!CopyBookFile(UserDBPath(g_sUser), dir.filePath(name), true))
        return true;

    if (existing.size() >= 3) {
        // Year first with fixed widths: text order is date order. With today's copy three remain.
        existing.sort();
        for (qsizetype i = 0; i < existing.size() - 2; ++i)
            QFile::remove(dir.filePath(existing[i]));
    }
    return true;
}
