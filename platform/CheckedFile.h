#pragma once
#include <QIODevice>
#include <QString>

// A file written whole or not at all. The data goes straight (unbuffered) to a temporary file
// beside the target, named with the process id and made readable by its owner only; every write
// is checked, the data is flushed to the disk and checked before the rename, and any failure
// leaves the target as it was and removes the temporary file. QSaveFile renames although its last buffered write failed.
class CheckedFile : public QIODevice
{
    Q_OBJECT
public:
    explicit CheckedFile(const QString& path, QObject* parent = nullptr);
    ~CheckedFile() override;

    // Write-only; the temporary file is made here.
    bool open(OpenMode mode) override;
    // Without commit the writing is abandoned.
    void close() override;
    // Flushes the data to the disk and closes the temporary file, which then holds all that was
    // written (to compare a copy with its source before it counts).
    bool finish();
    // Finishes and renames the temporary file into place. Without replace an existing target is
    // kept and the commit fails with EEXIST.
    bool commit(bool replace = true);
    void cancelWriting();

    QString fileName() const { return m_path; }
    QString temporaryPath() const { return m_temp; }
    // The errno of the first failure, 0 without one.
    int error() const { return m_error; }
    // What the user is told about the first failure: the target was not stored, and why; empty
    // without one.
    QString errorText() const;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool Fail(int error);
    void RemoveTemporary();

    QString m_path;
    QString m_temp;
    int m_fd = -1;
    int m_error = 0;
    bool m_finished = false;
    bool m_committed = false;
};

// Copies a file through a CheckedFile and compares the copy with its source before it is renamed
// into place: the target is either a proven copy or what it was before. Without replace an existing
// target is kept and the copy fails. On failure *error holds the errno and *errorPath the file it
// concerns (the source when it could not be read).
bool CopyFileChecked(const QString& source, const QString& target, bool replace, int* error = nullptr,
                     QString* errorPath = nullptr);

// At start-up: removes from folder the temporary files that CheckedFiles of ended processes left.
void RemoveCheckedFileLeftovers(const QString& folder);
