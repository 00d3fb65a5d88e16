#pragma once
#include <functional>
#include <memory>

// While it lives, the signals with which a desktop log-out, a shutdown or a terminal ends a
// program (SIGTERM, SIGHUP, SIGINT) call onTerminate on the event loop instead of killing the
// process, so that the program's own exit runs. The previous handling comes back when it goes.
class TerminationWatch
{
public:
    explicit TerminationWatch(std::function<void()> onTerminate);
    ~TerminationWatch();
    TerminationWatch(const TerminationWatch&) = delete;
    TerminationWatch& operator=(const TerminationWatch&) = delete;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
