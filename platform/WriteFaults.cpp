/*
 * Asks one installed handler whether a file operation should fail, and answers 0 at once while
 * none is set.
 */
#include "platform/WriteFaults.h"

#include <QFile>

namespace WriteFaults {
namespace {
Handler& Current()
{
    static Handler handler;
    return handler;
}
}

Handler SetHandler(Handler handler)
{
    Handler previous = std::move(Current());
    Current() = std::move(handler);
    return previous;
}

bool Active()
{
    return static_cast<bool>(Current());
}

int Ask(Op op, const char* path, qint64 bytes)
{
    if (!Active())
        return 0;
    // A null path reaches the handler as an empty string.
    return Current()(op, path ? QFile::decodeName(path) : QString(), bytes);
}

int Ask(Op op, const QString& path, qint64 bytes)
{
    return Active() ? Current()(op, path, bytes) : 0;
}
}
