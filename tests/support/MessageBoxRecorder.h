#pragma once
#include "platform/MessageBox.h"

#include <QList>
#include <QString>
#include <QStringList>

// Records every message box; answers from a queue. A prompt that was not expected (no answer
// queued for a question) fails the test, unless answers are left to their default.
class MessageBoxRecorder
{
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    // The answer to the next question (Mb::IdYes, Mb::IdNo, ...).
    void QueueAnswer(int answer) { m_answers << answer; }
    // Questions without a queued answer get this one instead of failing the test.
    void SetDefaultAnswer(int answer) { m_defaultAnswer = answer; }

    const QStringList& Texts() const { return m_texts; }
    QString Last() const { return m_texts.isEmpty() ? QString() : m_texts.last(); }
    void Clear() { m_texts.clear(); }

private:
    int Answer(const QString& text, unsigned flags);

    QStringList m_texts;
    QList<int> m_answers;
    int m_defaultAnswer = 0;
    MessageBoxHandler m_previous;
};
