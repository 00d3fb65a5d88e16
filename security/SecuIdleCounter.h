#pragma once
#include <QPoint>
#include <functional>

// The seconds a vault window has been left alone. Each tick (one second) in which the pointer
// stayed where it was counts one; a moved pointer, a key press or a running drag start the count
// again. The pointer is read from the given source (the screen position in the program).
class SecuIdleCounter
{
public:
    static constexpr int CloseAfter = 30;
    enum class Step { Plain, CountDown, Close };

    explicit SecuIdleCounter(std::function<QPoint()> cursor);

    // A key press: the count starts again from the pointer's present position.
    void Activity();
    // While a cell is dragged out the window is never idle, however still the pointer seems.
    void SetBusy(bool busy);
    bool IsBusy() const { return m_busy; }

    Step Tick();
    int Idle() const { return m_nIdle; }
    int SecondsLeft() const { return CloseAfter - m_nIdle; }

private:
    std::function<QPoint()> m_cursor;
    QPoint m_ptCursor;
    int m_nIdle = 0;
    bool m_busy = false;
};
