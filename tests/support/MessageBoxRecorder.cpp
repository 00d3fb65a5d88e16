/*
 * Takes over the message box handler while the object lives: each text is logged, then answered
 * from the queue, the default or a fixed reply, in that order.
 */
#include "tests/support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

MessageBoxRecorder::MessageBoxRecorder()
{
    m_previous = SetMessageBoxHandler([this](const QString& text, const QString&, unsigned flags) { return Answer(text, flags); });
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    SetMessageBoxHandler(std::move(m_previous));
    EXPECT_TRUE(m_answers.isEmpty()) << "answers queued but never asked for: " << m_answers.size();
}

int MessageBoxRecorder::Answer(const QString& text, unsigned flags)
{
    m_texts << text;
    const unsigned buttons = flags & Mb::ButtonMask;
    const bool question = buttons == Mb::YesNo || buttons == Mb::YesNoCancel || buttons == Mb::OkCancel;
    // Checked before the kind of box, so a plain notice also uses up a queued answer.
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    if (question) {
        // Zero means no default was set.
        if (m_defaultAnswer != 0)
            return m_defaultAnswer;
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return Mb::IdNo;
    }
    return Mb::IdOk;
}
