/*
 * Carries numbered messages as Qt events to a target's queue and remembers the main frame as one
 * such target. All share one event type, so CommandOfEvent checks the type before the cast, then
 * the number.
 */
#include "platform/Messages.h"

#include <QCoreApplication>

PwMessageEvent::PwMessageEvent(int message, qintptr wParam, qintptr lParam)
    : QEvent(EventType()), m_message(message), m_wParam(wParam), m_lParam(lParam)
{
}

QEvent::Type PwMessageEvent::EventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool CommandOfEvent(const QEvent* event, int* id)
{
    if (event->type() != PwMessageEvent::EventType())
        return false;
    const auto* message = static_cast<const PwMessageEvent*>(event);
    if (message->message() != Msg::Command)
        return false;
    *id = static_cast<int>(message->wParam());
    return true;
}

bool PostPwMessage(QObject* target, int message, qintptr wParam, qintptr lParam)
{
    if (!target)
        return false;
    // On the heap, because postEvent takes ownership and deletes the event after delivery.
    QCoreApplication::postEvent(target, new PwMessageEvent(message, wParam, lParam));
    return true;
}

namespace {
QPointer<QObject>& Frame()
{
    // Turns null when the frame is destroyed, so PostPwMessage then refuses it as a target.
    static QPointer<QObject> frame;
    return frame;
}
}

void SetMainFrameObject(QObject* frame)
{
    Frame() = frame;
}

QObject* MainFrameObject()
{
    return Frame().data();
}
