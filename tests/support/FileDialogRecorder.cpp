/*
 * Takes over the file dialog handler while the object lives, logging each request and serving
 * queued answers in order; the destructor puts the previous handler back.
 */
#include "tests/support/FileDialogRecorder.h"

#include <gtest/gtest.h>

FileDialogRecorder::FileDialogRecorder()
{
    m_previous = FileDialogs::SetHandler([this](const FileDialogs::Request& request) {
        requests << request;
        if (m_answers.isEmpty()) {
            // The failure does not end the test.
            ADD_FAILURE() << "unexpected file dialog: " << request.caption.toStdString();
            return QString();
        }
        return m_answers.takeFirst();
    });
}

FileDialogRecorder::~FileDialogRecorder()
{
    FileDialogs::SetHandler(std::move(m_previous));
    EXPECT_TRUE(m_answers.isEmpty()) << "file dialog answers queued but never asked for: " << m_answers.size();
}
