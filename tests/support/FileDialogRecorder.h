#pragma once
#include "platform/FileDialogs.h"

#include <QList>
#include <QString>

// Records every file or folder chooser and answers it from a queue (an empty answer cancels).
// A chooser without a queued answer fails the test.
class FileDialogRecorder
{
public:
    FileDialogRecorder();
    ~FileDialogRecorder();
    FileDialogRecorder(const FileDialogRecorder&) = delete;
    FileDialogRecorder& operator=(const FileDialogRecorder&) = delete;

    void QueueAnswer(const QString& path) { m_answers << path; }

    QList<FileDialogs::Request> requests;

private:
    QList<QString> m_answers;
    FileDialogs::Handler m_previous;
};
