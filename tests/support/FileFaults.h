#pragma once
#include "platform/WriteFaults.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// The whole file, or "MISSING" when it cannot be read.
inline QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("MISSING");
}

inline bool WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// While it lives, every file operation under the write seam is counted and the one numbered
// failAt fails with error.
class FailAt
{
public:
    FailAt(int failAt, int error)
    {
        m_previous = WriteFaults::SetHandler([this, failAt, error](WriteFaults::Op, const QString&, qint64) {
            return ++m_count == failAt ? error : 0;
        });
    }
    ~FailAt() { WriteFaults::SetHandler(std::move(m_previous)); }
    FailAt(const FailAt&) = delete;
    FailAt& operator=(const FailAt&) = delete;
    int Count() const { return m_count; }

private:
    int m_count = 0;
    WriteFaults::Handler m_previous;
};

// While it lives, every write of the file (through its temporary file beside it) fails with error.
class RefusedFile
{
public:
    RefusedFile(const QString& path, int error)
    {
        m_previous = WriteFaults::SetHandler([path, error](WriteFaults::Op op, const QString& written, qint64) {
            return op == WriteFaults::Op::Write && written.startsWith(path) ? error : 0;
        });
    }
    ~RefusedFile() { WriteFaults::SetHandler(std::move(m_previous)); }
    RefusedFile(const RefusedFile&) = delete;
    RefusedFile& operator=(const RefusedFile&) = delete;

private:
    WriteFaults::Handler m_previous;
};
