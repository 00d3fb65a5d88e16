/*
 * Counts consecutive ticks without pointer movement or other activity and tells the window when to
 * close.
 */
#include "security/SecuIdleCounter.h"

SecuIdleCounter::SecuIdleCounter(std::function<QPoint()> cursor) : m_cursor(std::move(cursor))
{
    Activity();
}

void SecuIdleCounter::Activity()
{
    m_ptCursor = m_cursor ? m_cursor() : QPoint();
    m_nIdle = 0;
}

void SecuIdleCounter::SetBusy(bool busy)
{
    m_busy = busy;
    Activity();
}

SecuIdleCounter::Step SecuIdleCounter::Tick()
{
    const QPoint position = m_cursor ? m_cursor() : QPoint();
    if (m_busy || position != m_ptCursor) {
        m_ptCursor = position;
        m_nIdle = 0;
        return Step::Plain;
    }
    ++m_nIdle;
    // Ticks 1 to 29 in a row give CountDown, the 30th gives Close.
    return m_nIdle >= CloseAfter ? Step::Close : Step::CountDown;
}
