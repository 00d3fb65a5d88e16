/*
 * Works out where the program's files lie, afresh on each call, so a changed PENNYWELL_HOME counts
 * from the next one. GetAppPath builds on HomeFolder, so even asking for a path creates a missing
 * home folder.
 */
#include "platform/AppPaths.h"

#include "platform/FileOps.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

QString HomeFolder()
{
    QString home = qEnvironmentVariable("PENNYWELL_HOME");
    if (home.isEmpty())
        home = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir dir(home);
    // The books, their copies and the settings are the owner's alone.
    if (!dir.exists())
        FileOps::MakePrivateFolder(dir.absolutePath());
    // A relative PENNYWELL_HOME is resolved against the current working directory.
    return QDir::cleanPath(dir.absolutePath());
}

QString GetAppPath(const QString& name)
{
    const QString home = HomeFolder();
    if (name.isEmpty())
        return home;
    return home + QLatin1Char('/') + name;
}

namespace {
QString& ProgramFolderOverride()
{
    // Built at the first call, so static initialisers elsewhere can use it too.
    static QString folder;
    return folder;
}
}

QString ProgramFolder()
{
    if (!ProgramFolderOverride().isEmpty())
        return ProgramFolderOverride();
    return QCoreApplication::applicationDirPath();
}

void SetProgramFolder(const QString& folder)
{
    ProgramFolderOverride() = folder;
}
