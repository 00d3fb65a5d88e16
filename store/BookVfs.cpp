/*
 * Registers a named SQLite VFS that wraps the system's default one. Creating, writing and syncing
 * a file first ask WriteFaults whether to fail; everything else is passed straight on. Opening a
 * file sets up a BookFile whose method table leads the engine back here, and each method then
 * works on the real file inside it. A failed open also leaves its path and errno in a record of
 * the calling thread, which TakeBookOpenFailure hands out.
 */
#include "store/BookVfs.h"

#include "platform/WriteFaults.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

namespace {
constexpr const char* kName = "pennywell-book";

// Our file wraps the system's: its methods go first through the seam, then to the real file.
struct BookFile {
    // Must stay the first member: the engine only knows a sqlite3_file pointer, and the methods
    // cast that pointer back to BookFile.
    sqlite3_file base;
    // Points into the same block of memory, right behind this struct, so it is never freed on its
    // own.
    sqlite3_file* real;
    // Not a copy: SQLite keeps the name given to xOpen valid until xClose.
    const char* path;
};

// Set by Register before the engine can reach any function below, so they use it without a check.
sqlite3_vfs* g_system = nullptr;

// The engine's name of a file is gone once its open has failed: it is copied.
thread_local BookOpenFailure t_openFailure;

void RememberOpenFailure(const char* name, int error)
{
    t_openFailure.path = name ? name : "";
    t_openFailure.error = error;
}

sqlite3_file* Real(sqlite3_file* file)
{
    // The system's methods must get their own file object, not the wrapper, because they cast it
    // to their own type.
    return reinterpret_cast<BookFile*>(file)->real;
}

int FaultCode(int error, int otherwise)
{
    // Lets a made-up full disk or missing right reach the engine as that condition: ENOSPC on a
    // write gives SQLITE_FULL, while EIO falls through to the caller's SQLITE_IOERR_WRITE.
    if (error == ENOSPC || error == EDQUOT)
        return SQLITE_FULL;
    if (error == EROFS || error == EACCES || error == EPERM)
        return SQLITE_READONLY;
    return otherwise;
}

// A failure made by the seam looks to the engine as the system's own: its errno is the one given.
int Injected(int error, int otherwise)
{
    errno = error;
    return FaultCode(error, otherwise);
}

int Close(sqlite3_file* file)
{
    sqlite3_file* real = Real(file);
    const int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    return rc;
}

int Read(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset)
{
    return Real(file)->pMethods->xRead(Real(file), data, amount, offset);
}

int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset)
{
    if (WriteFaults::Active()) {
        // A nonzero answer is the errno to fail with; the real write is then skipped, so the file
        // stays unchanged.
        if (const int error = WriteFaults::Ask(WriteFaults::Op::Write, reinterpret_cast<BookFile*>(file)->path, amount))
            return Injected(error, SQLITE_IOERR_WRITE);
    }
    return Real(file)->pMethods->xWrite(Real(file), data, amount, offset);
}

int Truncate(sqlite3_file* file, sqlite3_int64 size)
{
    return Real(file)->pMethods->xTruncate(Real(file), size);
}

int Sync(sqlite3_file* file, int flags)
{
    if (WriteFaults::Active()) {
        if (const int error = WriteFaults::Ask(WriteFaults::Op::Sync, reinterpret_cast<BookFile*>(file)->path, 0))
            return Injected(error, SQLITE_IOERR_FSYNC);
    }
    return Real(file)->pMethods->xSync(Real(file), flags);
}

int FileSize(sqlite3_file* file, sqlite3_int64* size)
{
    return Real(file)->pMethods->xFileSize(Real(file), size);
}

int Lock(sqlite3_file* file, int level)
{
    return Real(file)->pMethods->xLock(Real(file), level);
}

int Unlock(sqlite3_file* file, int level)
{
    return Real(file)->pMethods->xUnlock(Real(file), level);
}

int CheckReservedLock(sqlite3_file* file, int* out)
{
    return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
}

int FileControl(sqlite3_file* file, int op, void* arg)
{
    return Real(file)->pMethods->xFileControl(Real(file), op, arg);
}

int SectorSize(sqlite3_file* file)
{
    return Real(file)->pMethods->xSectorSize(Real(file));
}

int DeviceCharacteristics(sqlite3_file* file)
{
    return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}

// Version 1: books use a rollback journal, never shared memory or memory mapping.
const sqlite3_io_methods kMethods = {
    1, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock, FileControl, SectorSize,
    DeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* book = reinterpret_cast<BookFile*>(file);
    // The engine calls xClose after a failed open if the method table is set, so it stays null
    // until the real open has succeeded.
    book->base.pMethods = nullptr;
    // The space behind the wrapper exists because Register adds the system's file size to
    // szOsFile.
    book->real = reinterpret_cast<sqlite3_file*>(book + 1);
    book->path = name;
    // The flag allows creation and does not prove the file is new, so opening an existing file
    // with it asks as well.
    if (flags & SQLITE_OPEN_CREATE) {
        if (const int error = WriteFaults::Ask(WriteFaults::Op::Create, name, 0)) {
            book->real->pMethods = nullptr;
            RememberOpenFailure(name, error);
            return Injected(error, SQLITE_CANTOPEN);
        }
    }
    const int rc = g_system->xOpen(g_system, name, book->real, flags, outFlags);
    if (rc == SQLITE_OK)
        book->base.pMethods = &kMethods;
    else
        RememberOpenFailure(name, errno);
    // The errno is picked up directly after the failed xOpen, before another call can change it. A
    // later successful open does not clear the record.
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir)
{
    return g_system->xDelete(g_system, name, syncDir);
}

int Access(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return g_system->xAccess(g_system, name, flags, out);
}

int FullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return g_system->xFullPathname(g_system, name, size, out);
}

void* DlOpen(sqlite3_vfs*, const char* name)
{
    return g_system->xDlOpen(g_system, name);
}

void DlError(sqlite3_vfs*, int size, char* out)
{
    g_system->xDlError(g_system, size, out);
}

void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void)
{
    return g_system->xDlSym(g_system, handle, symbol);
}

void DlClose(sqlite3_vfs*, void* handle)
{
    g_system->xDlClose(g_system, handle);
}

int Randomness(sqlite3_vfs*, int size, char* out)
{
    return g_system->xRandomness(g_system, size, out);
}

int Sleep(sqlite3_vfs*, int microseconds)
{
    return g_system->xSleep(g_system, microseconds);
}

int CurrentTime(sqlite3_vfs*, double* out)
{
    return g_system->xCurrentTime(g_system, out);
}

int GetLastError(sqlite3_vfs*, int size, char* out)
{
    // The system's VFS may leave this method out; 0 then stands for no error code.
    return g_system->xGetLastError ? g_system->xGetLastError(g_system, size, out) : 0;
}

sqlite3_vfs* Register()
{
    // Looked up before our own registration, so the wrapper can never end up wrapping itself.
    g_system = sqlite3_vfs_find(nullptr);
    if (!g_system)
        return nullptr;
    // Static because the engine keeps the pointer in its list of VFSes after registration.
    static sqlite3_vfs vfs;
    std::memset(&vfs, 0, sizeof vfs);
    vfs.iVersion = 1;
    // The engine allocates this many bytes per file: with a 24-byte wrapper and a system file of
    // 120 bytes, 144.
    vfs.szOsFile = static_cast<int>(sizeof(BookFile)) + g_system->szOsFile;
    vfs.mxPathname = g_system->mxPathname;
    vfs.zName = kName;
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    vfs.xAccess = Access;
    vfs.xFullPathname = FullPathname;
    vfs.xDlOpen = DlOpen;
    vfs.xDlError = DlError;
    vfs.xDlSym = DlSym;
    vfs.xDlClose = DlClose;
    vfs.xRandomness = Randomness;
    vfs.xSleep = Sleep;
    vfs.xCurrentTime = CurrentTime;
    vfs.xGetLastError = GetLastError;
    // The 0 keeps the system's VFS as the default, so only connections that ask for this name go
    // through the wrapper.
    if (sqlite3_vfs_register(&vfs, 0) != SQLITE_OK)
        return nullptr;
    return &vfs;
}
}

const char* BookVfsName()
{
    // Registration runs once, on the first call, and its result is kept: after a failure every
    // later call returns null as well.
    static sqlite3_vfs* vfs = Register();
    return vfs ? kName : nullptr;
}

BookOpenFailure TakeBookOpenFailure()
{
    BookOpenFailure failure;
    // Swapping in a fresh record means a failure is handed out once and cannot be mistaken for the
    // cause of a later one.
    std::swap(failure, t_openFailure);
    return failure;
}
