// Creates a user's book in a process of its own, which kills itself at a chosen file operation:
// the tests of a killed creation run it. Arguments: id, password, the operation to be killed at
// (0: none). Prints the number of file operations and the number of the one that renamed the book
// into place.
#include "platform/MessageBox.h"
#include "platform/WriteFaults.h"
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
    if (arguments.size() != 4)
        return 2;
    const int killAt = arguments[3].toInt();
    int operations = 0;
    int rename = 0;
    WriteFaults::SetHandler([&](WriteFaults::Op op, const QString& path, qint64) {
        ++operations;
        if (op == WriteFaults::Op::Rename && path.endsWith(QStringLiteral(".mdb")) && rename == 0)
            rename = operations;
        if (operations == killAt)
            ::kill(::getpid(), SIGKILL);
        return 0;
    });
    // The default categories are taken: their import writes to the new book too.
    SetMessageBoxHandler([](const QString&, const QString&, unsigned) { return Mb::IdYes; });
    const bool created = CreateUserDB(arguments[1], arguments[2]);
    g_db.Close();
    WriteFaults::SetHandler({});
    std::printf("%d %d\n", operations, rename);
    return created ? 0 : 1;
}
