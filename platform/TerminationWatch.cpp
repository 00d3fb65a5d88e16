/*
 * Turns termination signals into a call on the event loop: the signal handler writes a byte into a
 * non-blocking pipe, and a socket notifier reads it and calls onTerminate. The pipe belongs to the
 * process, since a signal handler gets no object, so one watch at a time may live.
 */
#include "platform/TerminationWatch.h"

#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
int g_pipe[2] = {-1, -1};

// Only what a signal handler may do: one byte into the pipe, read on the event loop.
void OnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
}
}

struct TerminationWatch::Private {
    std::function<void()> onTerminate;
    std::unique_ptr<QSocketNotifier> notifier;
    struct sigaction previous[std::size(kSignals)] {};
};

TerminationWatch::TerminationWatch(std::function<void()> onTerminate) : d(std::make_unique<Private>())
{
    d->onTerminate = std::move(onTerminate);
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    d->notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    QObject::connect(d->notifier.get(), &QSocketNotifier::activated, d->notifier.get(), [this] {
        char bytes[16];
        // Several signals may have left several bytes; reading until the pipe is empty answers
        // them with one call.
        while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
        }
        if (d->onTerminate)
            d->onTerminate();
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &action, &d->previous[i]);
}

TerminationWatch::~TerminationWatch()
{
    if (!d->notifier)
        return;
    // The old actions come back before the pipe closes, so OnSignal is no longer installed when
    // its descriptor goes.
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &d->previous[i], nullptr);
    d->notifier.reset();
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}
