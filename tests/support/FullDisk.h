#pragma once
#include "platform/WriteFaults.h"

#include <QString>

// A home folder on a disk that the test fills. Where the test may mount (root, a mount namespace of
// its own) the disk is a small tmpfs that really runs full; elsewhere the write seam stands in and
// fails every write into the disk's folder past the free bytes left with ENOSPC, as a full disk
// would. Tests run the same either way; Kind() says which one served (PW_TEST_NO_MOUNT=1 asks for
// the seam).
class FullDisk
{
public:
    // Points PENNYWELL_HOME at a folder on the disk (restored by the destructor).
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool Real() const { return m_real; }
    const char* Kind() const { return m_real ? "tmpfs" : "write seam"; }
    QString Home() const { return m_home; }
    // The disk becomes the temporary folder (TMPDIR) instead, and the home folder is the one it
    // was before (both restored by the destructor).
    void ServeAsTemporaryFolder();
    // From now on only about this many bytes can still be written.
    void LeaveFree(qint64 bytes);
    // Room again.
    void Unfill();

private:
    QString m_previousHome;
    QByteArray m_previousTemp;
    bool m_temp = false;
    QString m_home;
    bool m_real = false;
    qint64 m_budget = -1;
    qint64 m_written = 0;
    WriteFaults::Handler m_previousHandler;
};
