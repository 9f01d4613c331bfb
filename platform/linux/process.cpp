#include "platform/process.h"

#include "platform/linux/pending_output.h"

#include <csignal>

namespace platform {

namespace {

// Signals whose default action ends the process, and that a caller or the
// system sends to stop it: a terminal closed, Ctrl+C, kill, timeout.
int const StopSignals[] = { SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGALRM, SIGUSR1, SIGUSR2 };

void StopCleanly(int signal_number)
{
    DiscardPendingOutput();
    // Then end as the signal would have ended us, so that the caller sees it.
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

}

void PrepareProcess()
{
    // A write past the file size limit and a write to a closed pipe fail
    // with an error (EFBIG, EPIPE) instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);

    struct sigaction action {};
    action.sa_handler = StopCleanly;
    sigemptyset(&action.sa_mask);
    for (int s : StopSignals)
        sigaddset(&action.sa_mask, s);
    for (int s : StopSignals) {
        // A signal the caller has us ignore (nohup, a background job) stays ignored.
        struct sigaction current;
        if (::sigaction(s, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
            continue;
        ::sigaction(s, &action, nullptr);
    }
}

}
