/*
 * Replaces the print dialog with a handler that takes the queued answers, first in first out, and
 * applies each to the caller's printer. The handler holds a pointer to this object, so the
 * destructor puts the earlier one back.
 */
#include "tests/support/gui/PrintDialogRecorder.h"

#include <QPrinter>
#include <gtest/gtest.h>

PrintDialogRecorder::PrintDialogRecorder()
{
    m_previous = PrintDialog::SetHandler([this](QPrinter& printer, const PrintDialog::Request& request) {
        m_requests << request;
        if (m_answers.isEmpty()) {
            ADD_FAILURE() << "unexpected print dialog";
            return false;
        }
        const Answer answer = m_answers.takeFirst();
        // Without a path the printer stays as the caller set it, which is how QueueOk and
        // QueueCancel answer.
        if (!answer.pdf.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(answer.pdf);
            if (answer.from > 0) {
                printer.setPrintRange(QPrinter::PageRange);
                printer.setFromTo(answer.from, answer.to);
            } else {
                // Clears a range the printer may still carry from earlier use.
                printer.setPrintRange(QPrinter::AllPages);
                printer.setFromTo(0, 0);
            }
        }
        return answer.accept;
    });
}

PrintDialogRecorder::~PrintDialogRecorder()
{
    PrintDialog::SetHandler(std::move(m_previous));
    // A leftover answer means an expected dialog never came, and fails the test.
    EXPECT_TRUE(m_answers.isEmpty()) << "print dialog answers never asked for: " << m_answers.size();
}

void PrintDialogRecorder::QueuePdf(const QString& path, int fromPage, int toPage)
{
    m_answers << Answer{true, path, fromPage, toPage};
}

void PrintDialogRecorder::QueueOk()
{
    m_answers << Answer{true, QString(), 0, 0};
}

void PrintDialogRecorder::QueueCancel()
{
    m_answers << Answer{false, QString(), 0, 0};
}
