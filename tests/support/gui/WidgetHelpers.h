#pragma once
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <utility>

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

template <typename T>
T* Child(const QWidget* parent, const char* name)
{
    return Child<T>(*parent, QString::fromLatin1(name));
}

// Clicks the named button when it exists.
inline void ClickButton(const QWidget& parent, const char* name)
{
    if (auto* button = Child<QPushButton>(parent, name))
        button->click();
}

// Waits until everything posted so far has been handled (a marker posted behind it has run), so
// that a check that something did not happen comes after its chance to happen.
inline bool ProcessPostedEvents()
{
    auto ran = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(qApp, [ran] { *ran = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([ran] { return *ran; });
}

// Whether the owner's named timers all exist and none is running: none of them can fire any more
// until something starts it again.
inline bool TimersIdle(const QObject& owner, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        const auto* timer = owner.findChild<QTimer*>(QString::fromLatin1(name));
        if (!timer || timer->isActive())
            return false;
    }
    return true;
}

namespace widget_helpers {
// The owner of the handlers that wait for a window: deleting it cancels them all, so a handler of
// a finished test never acts in the next one nor on the finished test's stack.
inline QObject*& PendingOwnerSlot()
{
    static QObject* owner = nullptr;
    return owner;
}

inline QObject* PendingOwner()
{
    QObject*& owner = PendingOwnerSlot();
    if (!owner)
        owner = new QObject;
    return owner;
}

// Handlers that promised to fail the test when nothing opens and have not run yet.
inline int& UnfinishedOpens()
{
    static int count = 0;
    return count;
}

// Cancels every handler still waiting; called when each test ends. A waiting handler that
// promised a failure when nothing opens fails the test it belonged to.
inline void CancelPendingHandlers()
{
    if (UnfinishedOpens() > 0)
        ADD_FAILURE() << "nothing opened before the test ended";
    UnfinishedOpens() = 0;
    delete std::exchange(PendingOwnerSlot(), nullptr);
}

// For the mains of the window tests: the handlers a test left waiting end with it.
inline void CancelPendingHandlersAfterEachTest()
{
    class EndPendingHandlers : public ::testing::EmptyTestEventListener
    {
        void OnTestEnd(const ::testing::TestInfo&) override { CancelPendingHandlers(); }
    };
    ::testing::UnitTest::GetInstance()->listeners().Append(new EndPendingHandlers);
}
}

// Runs action on the modal dialog of type T as soon as it is shown (polled on the event loop,
// so it works for dialogs opened with exec()). Cancelled when the test ends.
template <typename T>
void WhenModal(std::function<void(T&)> action)
{
    auto* poll = new QTimer(widget_helpers::PendingOwner());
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

namespace widget_helpers {
// Looks at once, then every 10 ms while tries are left.
inline void PollForWindow(bool popupOnly, std::function<void(QWidget*)> action, int tries, int delayMs)
{
    QTimer::singleShot(delayMs, PendingOwner(), [popupOnly, action = std::move(action), tries]() mutable {
        QWidget* window = QApplication::activePopupWidget();
        if (!window && !popupOnly)
            window = QApplication::activeModalWidget();
        if (!window) {
            if (tries > 0) {
                PollForWindow(popupOnly, std::move(action), tries - 1, 10);
            } else {
                --UnfinishedOpens();
                ADD_FAILURE() << (popupOnly ? "no popup" : "nothing opened");
            }
            return;
        }
        --UnfinishedOpens();
        action(window);
        if (popupOnly) {
            if (QWidget* still = QApplication::activePopupWidget())
                still->close();
        } else if (window->isVisible()) {
            window->close();
        }
    });
}

inline void WhenOpens(bool popupOnly, std::function<void(QWidget*)> action)
{
    ++UnfinishedOpens();
    PollForWindow(popupOnly, std::move(action), 200, 0);
}
}

// Runs action on the popup menu or, when there is none, the modal dialog that opens next (polled
// on the event loop for up to two seconds; nothing opening, then or before the test ends, fails
// the test). One still open afterwards is closed, so a test never hangs on it.
inline void WhenModalOpens(std::function<void(QWidget*)> action)
{
    widget_helpers::WhenOpens(false, std::move(action));
}

// The same for a popup menu only; any popup still open afterwards is closed.
inline void WhenPopupOpens(std::function<void(QWidget*)> action)
{
    widget_helpers::WhenOpens(true, std::move(action));
}
