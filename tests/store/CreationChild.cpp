// Creates a user's book in a process of its own, which kills itself at a chosen file operation:
// the tests of a killed creation run it. Arguments: id, password, the operation to be killed at
// (0: none). Prints the number of file operations and the number of the one that renamed the book
// into place. With a fourth argument "backup" it runs the exit backup of the existing book instead,
// counting only the backup's operations.
#include "platform/MessageBox.h"
#include "platform/WriteFaults.h"
#include "store/BackupDB.h"
#include "store/CADODatabase.h"
#include "store/UserDB.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4 && arguments.size() != 5)
        return 2;
    const bool backup = arguments.size() == 5 && arguments[4] == QLatin1StringView("backup");
    const int killAt = arguments[3].toInt();
    int operations = 0;
    int rename = 0;
    const auto countAndKill = [&](WriteFaults::Op op, const QString& path, qint64) {
        ++operations;
        if (op == WriteFaults::Op::Rename && path.endsWith(QStringLiteral(".mdb")) && rename == 0)
            rename = operations;
        if (operations == killAt)
            ::kill(::getpid(), SIGKILL);
        return 0;
    };
    // The default categories are taken: their import writes to the new book too.
    SetMessageBoxHandler([](const QString&, const QString&, unsigned) { return Mb::IdYes; });
    bool done = false;
    if (backup) {
        done = OpenUserDB(arguments[1], arguments[2]);
        WriteFaults::SetHandler(countAndKill);
        done = done && BackupUserDB();
    } else {
        WriteFaults::SetHandler(countAndKill);
        done = CreateUserDB(arguments[1], arguments[2]);
    }
    g_db.Close();
    WriteFaults::SetHandler({});
    std::printf("%d %d\n", operations, rename);
    return done ? 0 : 1;
}
