#pragma once
#include <QDate>
#include <QDateTime>

// The one source of "now". Tests fix it; the program reads the local time.
namespace Clock {
QDateTime Now();
QDate Today();
// Milliseconds since an arbitrary start, as a 32-bit tick counter.
quint32 TickCount();

void SetFixed(const QDateTime& now);
void Advance(qint64 milliseconds);
void Reset();
}
