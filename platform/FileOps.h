#pragma once
#include <QString>

// File operations whose outcome is proven: each returns false with the errno in *error, and each
// passes the write seam (WriteFaults). Files made here are readable by their owner only.
namespace FileOps {
// Creates an empty file of mode 0600; fails with EEXIST when the path exists.
bool CreatePrivateFile(const QString& path, int* error = nullptr);
// Creates the folder and any missing parents; the folder itself, when made here, gets mode 0700.
bool MakePrivateFolder(const QString& path, int* error = nullptr);
// Flushes the file's data to the disk.
bool SyncFile(const QString& path, int* error = nullptr);
// Makes a rename or removal inside the folder durable.
bool SyncFolder(const QString& folder);
// rename(2): the target is replaced in one step, never left half written.
bool ReplaceFile(const QString& from, const QString& to, int* error = nullptr);
// The same, but an existing target is kept and the rename fails with EEXIST.
bool RenameNoReplace(const QString& from, const QString& to, int* error = nullptr);
// The file's size in bytes, -1 when it cannot be read.
qint64 FileSize(const QString& path);
}

// What the user is told when a book file could not be read or written, each text followed by the path.
QString DiskFullText(const QString& path);
QString ReadOnlyText(const QString& path);
QString IoErrorText(const QString& path);
// By errno, read as FileErrorCause reads it: no space (also over quota), no right to write, a
// name too long (the path is then the file whose name it is), anything else an input/output error.
QString FileErrorText(int error, const QString& path);
// The same for the book at path when the system refused another file of it (failed, a journal
// beside it; empty for the book itself): the text names the book, but a name too long names the
// file whose name it is.
QString FileErrorText(int error, const QString& path, const QString& failed);
// Why a file could not be written, by errno, for a message that names the file itself; empty for 0.
QString FileErrorCause(int error);
// The one message for a file (or several, one a line) that was not stored, with the cause.
QString FileNotStoredText(const QString& path, const QString& cause);
