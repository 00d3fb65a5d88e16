#include "store/BookErrors.h"

#include "platform/AppPaths.h"
#include "platform/FileOps.h"
#include "store/CADODatabase.h"
#include "store/DbFunctions.h"

#include <QDir>

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

QString DamagedBookText(const QString& path)
{
    return QStringLiteral("가계부 파일이 손상되었습니다.\n\n%1\n\n백업 폴더(%2)의 사본으로 되살릴 수 있습니다.")
        .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(GetAppPath(QStringLiteral("BackupDB"))));
}

QString BookFailureCause(const CADODatabase& db)
{
    return BookFailureCause(db, db.GetFilePath());
}

QString BalanceLimitText()
{
    return QStringLiteral("계좌 잔액이 정확히 기록할 수 있는 15자리(소수점 아래 포함)를 넘게 되어 반영하지 않았습니다.");
}

QString BookFailureCause(const CADODatabase& db, const QString& path)
{
    if (db.GetFailureCode() == kBalanceLimitCode)
        return BalanceLimitText();
    switch (db.GetFailureCode() & 0xff) {
    case SQLITE_FULL:
        return DiskFullText(path);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        // The key was proven when the book was opened: a page that will not read is damage.
        return DamagedBookText(path);
    case SQLITE_READONLY:
        return ReadOnlyText(path);
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        // What the system said, read as every file error is, with the file it refused (a
        // journal whose name the folder cannot hold).
        if (const int error = db.GetSystemError())
            return FileErrorText(error, path, db.GetFailedFile());
        return IoErrorText(path);
    default:
        return QString();
    }
}

QString BookFailureText(const QString& usual)
{
    const QString cause = BookFailureCause(g_db);
    return cause.isEmpty() ? usual : cause;
}

QString OpenFailureText(const CADODatabase& db, const QString& usual)
{
    switch (db.GetFailureCode() & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_AUTH:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_MISUSE:
        return usual;
    default: {
        const QString cause = BookFailureCause(db);
        return cause.isEmpty() ? usual : cause;
    }
    }
}

bool FailedOnPassword(const CADODatabase& db)
{
    return (db.GetFailureCode() & 0xff) == SQLITE_AUTH;
}
