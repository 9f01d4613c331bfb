/*
 * Keeps the SIGPIPE disposition found at the start, which later decides whether a broken pipe ends
 * the process.
 */
#include "platform/linux/broken_pipe.h"

#include "platform/linux/pending_output.h"

#include <atomic>
#include <csignal>
#include <pthread.h>

namespace platform {

namespace {

std::atomic<bool> IgnoredByCaller { false };

}

void RememberPipeSignal()
{
    struct sigaction before { };
    if (::sigaction(SIGPIPE, nullptr, &before) == 0)
        IgnoredByCaller = before.sa_handler == SIG_IGN;
}

void EndByBrokenPipe()
{
    if (IgnoredByCaller)
        return;
    DiscardPendingOutput();
    // An ignored SIGPIPE would be discarded and a blocked one left pending, so both are undone
    // before raising.
    std::signal(SIGPIPE, SIG_DFL);
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    ::pthread_sigmask(SIG_UNBLOCK, &pipe_signal, nullptr);
    std::raise(SIGPIPE);
}

}
