/*
 * Counts the data-changed messages delivered to this object; both readers flush its posted events
 * first, so messages still queued are included.
 */
#include "tests/support/DataChangedCounter.h"

#include "platform/Messages.h"

#include <QCoreApplication>
#include <utility>

int DataChangedCounter::Changes()
{
    QCoreApplication::sendPostedEvents(this);
    return m_changes;
}

int DataChangedCounter::Take()
{
    Changes();
    return std::exchange(m_changes, 0);
}

bool DataChangedCounter::event(QEvent* e)
{
    if (e->type() != PwMessageEvent::EventType())
        return QObject::event(e);
    if (static_cast<PwMessageEvent*>(e)->message() == Msg::DataChanged)
        ++m_changes;
    // Other messages are consumed uncounted.
    return true;
}
