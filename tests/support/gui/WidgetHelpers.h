#pragma once
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

// Helpers of the window tests.

// The named child of type T; a missing child fails the test.
template <typename T>
T* Child(const QWidget& parent, const QString& name)
{
    auto* child = parent.findChild<T*>(name);
    EXPECT_TRUE(child) << qPrintable(name);
    return child;
}

template <typename T>
T* Child(const QWidget& parent, const char* name)
{
    return Child<T>(parent, QString::fromLatin1(name));
}

// Clicks the named button when it exists.
inline void ClickButton(const QWidget& parent, const char* name)
{
    if (auto* button = Child<QPushButton>(parent, name))
        button->click();
}

// Runs action on the modal dialog of type T as soon as it is shown (polled on the event loop,
// so it works for dialogs opened with exec()).
template <typename T>
void WhenModal(std::function<void(T&)> action)
{
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action = std::move(action)] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            action(*dialog);
        }
    });
    poll->start();
}
