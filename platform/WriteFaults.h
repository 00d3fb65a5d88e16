#pragma once
#include <QString>
#include <functional>

// A seam under every write that must be proven (books, their copies, the ini): tests make the
// disk full, fail a flush or end the process at a chosen write. Without a handler nothing is
// asked and nothing changes.
namespace WriteFaults {
enum class Op { Create, Write, Sync, Rename };

// Returns 0 to let the operation happen, or an errno (ENOSPC, EIO, ...) to fail it with.
using Handler = std::function<int(Op op, const QString& path, qint64 bytes)>;

// Installs the handler (an empty one removes it) and returns the previous one.
Handler SetHandler(Handler handler);
bool Active();
// 0 when no handler is installed.
int Ask(Op op, const char* path, qint64 bytes);
int Ask(Op op, const QString& path, qint64 bytes);
}
