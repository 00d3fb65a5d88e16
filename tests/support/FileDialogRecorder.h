#pragma once
#include "platform/FileDialog.h"

#include <QList>
#include <QStringList>

// Answers file dialogs from a queue of paths (an empty path cancels) and keeps every request.
// A dialog without a queued answer fails the test.
class FileDialogRecorder
{
public:
    FileDialogRecorder();
    ~FileDialogRecorder();
    FileDialogRecorder(const FileDialogRecorder&) = delete;
    FileDialogRecorder& operator=(const FileDialogRecorder&) = delete;

    void QueueAnswer(const QString& path) { m_answers << path; }
    const QList<FileDialog::Request>& Requests() const { return m_requests; }

private:
    QStringList m_answers;
    QList<FileDialog::Request> m_requests;
    FileDialog::Handler m_previous;
};
