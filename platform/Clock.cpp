/*
 * Answers time queries from one shared switch: while g_fixed holds a value, date and ticks come
 * from the fixed pair, otherwise from the system clock and an uptime timer.
 */
#include "platform/Clock.h"

#include <QElapsedTimer>
#include <optional>

namespace {
std::optional<QDateTime> g_fixed;
qint64 g_fixedTicks = 0;

QElapsedTimer& Uptime()
{
    static QElapsedTimer timer = [] { QElapsedTimer t; t.start(); return t; }();
    return timer;
}
}

namespace Clock {
QDateTime Now()
{
    return g_fixed ? *g_fixed : QDateTime::currentDateTime();
}

QDate Today()
{
    return Now().date();
}

quint32 TickCount()
{
    // The cast keeps the low 32 bits, so the count wraps to 0 after 2^32 ms, about 49.7 days.
    return static_cast<quint32>(g_fixed ? g_fixedTicks : Uptime().elapsed());
}

void SetFixed(const QDateTime& now)
{
    g_fixed = now;
}

void Advance(qint64 milliseconds)
{
    // An unfixed clock is first frozen at the present moment, so the step has a base.
    if (!g_fixed)
        g_fixed = QDateTime::currentDateTime();
    g_fixed = g_fixed->addMSecs(milliseconds);
    g_fixedTicks += milliseconds;
}

void Reset()
{
    g_fixed.reset();
    g_fixedTicks = 0;
}
}
