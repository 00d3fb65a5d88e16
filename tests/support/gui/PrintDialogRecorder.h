#pragma once
#include "platform/PrintDialog.h"

#include <QList>
#include <QString>

// Answers print dialogs from a queue, without a window: an accepted print dialog makes the
// printer write a PDF file (all pages, or the range given). Keeps every request; a dialog
// without a queued answer fails the test.
class PrintDialogRecorder
{
public:
    PrintDialogRecorder();
    ~PrintDialogRecorder();
    PrintDialogRecorder(const PrintDialogRecorder&) = delete;
    PrintDialogRecorder& operator=(const PrintDialogRecorder&) = delete;

    // Prints into the PDF file; from and to 0 print all pages.
    void QueuePdf(const QString& path, int fromPage = 0, int toPage = 0);
    // The printer choice (or any dialog) confirmed without changes.
    void QueueOk();
    void QueueCancel();

    const QList<PrintDialog::Request>& Requests() const { return m_requests; }

private:
    struct Answer {
        bool accept = false;
        QString pdf;
        int from = 0;
        int to = 0;
    };
    QList<Answer> m_answers;
    QList<PrintDialog::Request> m_requests;
    PrintDialog::Handler m_previous;
};
