#include "tests/support/FileDialogRecorder.h"

#include <gtest/gtest.h>

FileDialogRecorder::FileDialogRecorder()
{
    m_previous = FileDialog::SetHandler([this](const FileDialog::Request& request) {
        m_requests << request;
        if (m_answers.isEmpty()) {
            ADD_FAILURE() << "unexpected file dialog: " << request.title.toStdString();
            return QString();
        }
        return m_answers.takeFirst();
    });
}

FileDialogRecorder::~FileDialogRecorder()
{
    FileDialog::SetHandler(std::move(m_previous));
    EXPECT_TRUE(m_answers.isEmpty()) << "file dialog answers never asked for: " << m_answers.size();
}
