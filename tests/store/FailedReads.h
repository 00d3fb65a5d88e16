#pragma once
#include "platform/FileOps.h"
#include "store/CADODatabase.h"

#include <QString>

// While it lives, the first statement of the book in g_db that starts with start fails as a read
// of the book file that failed would make it (an input/output error), or without ioError as the
// engine's refusal of the statement; every other statement runs. Tries counts the statements that
// started so.
class ReadFailsOnce
{
public:
    explicit ReadFailsOnce(const QString& start, bool ioError = true)
    {
        g_db.SetFailureInjection([this, start](const QString& statement) { return statement.startsWith(start) && ++m_tries == 1; },
                                 ioError);
    }
    ~ReadFailsOnce() { g_db.SetFailureInjection({}); }
    ReadFailsOnce(const ReadFailsOnce&) = delete;
    ReadFailsOnce& operator=(const ReadFailsOnce&) = delete;

    int Tries() const { return m_tries; }

private:
    int m_tries = 0;
};

// What the person is told of that failure, word for word.
inline QString ReadFailureText()
{
    return IoErrorText(g_db.GetFilePath());
}
