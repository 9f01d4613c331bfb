#include "platform/process.h"

#include "platform/linux/broken_pipe.h"
#include "platform/linux/pending_output.h"

#include <csignal>
#include <cstdlib>

namespace platform {

namespace {

// Signals whose default action does not end the process, and the two that
// become errors instead. Every other signal ends it by default: a terminal
// closed, Ctrl+C, kill, timeout, a CPU time limit (SIGXCPU), a power
// failure, the real-time signals, and faults.
bool EndsTheProcess(int signal_number)
{
    switch (signal_number) {
    case SIGKILL: // cannot be caught
    case SIGSTOP:
    case SIGCHLD:
    case SIGCONT:
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU:
    case SIGURG:
    case SIGWINCH:
    case SIGXFSZ: // become errors the run reports
    case SIGPIPE:
        return false;
    default:
        return true;
    }
}

// What each signal did before ours: for a fault, the handler a sanitizer
// set up to report it.
struct sigaction Before[NSIG];

void StopCleanly(int signal_number, siginfo_t* info, void*)
{
    DiscardPendingOutput();
    if (info && info->si_code > 0 && (signal_number == SIGSEGV || signal_number == SIGBUS || signal_number == SIGILL || signal_number == SIGFPE || signal_number == SIGTRAP)) {
        // A fault of the program's own: returning runs the faulting
        // instruction again, which now meets what handled it before us
        // (the default action, or a sanitizer's report).
        ::sigaction(signal_number, &Before[signal_number], nullptr);
        return;
    }
    // Then end as the signal would have ended us, so that the caller sees it.
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

// A stack overflow is a fault too: its handler needs a stack of its own.
void GiveHandlersAStack()
{
    static char stack[64 * 1024];
    stack_t alternate {};
    alternate.ss_sp = stack;
    alternate.ss_size = sizeof stack;
    ::sigaltstack(&alternate, nullptr);
}

}

void PrepareProcess()
{
    // A write past the file size limit and a write to a closed pipe fail
    // with an error (EFBIG, EPIPE) instead of ending the process; standard
    // output's reader gone still ends it by SIGPIPE, quietly
    // (EndByBrokenPipe), unless the caller had SIGPIPE ignored.
    RememberPipeSignal();
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    GiveHandlersAStack();

    struct sigaction action { };
    action.sa_sigaction = StopCleanly;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // Nothing interrupts the clean-up.
    sigfillset(&action.sa_mask);
    for (int s = 1; s < NSIG; ++s) {
        if (!EndsTheProcess(s))
            continue;
        // A signal the caller has us ignore (nohup, a background job) stays
        // ignored. The C library keeps a few real-time signals for itself
        // and refuses them here.
        if (::sigaction(s, nullptr, &Before[s]) != 0 || Before[s].sa_handler == SIG_IGN)
            continue;
        ::sigaction(s, &action, nullptr);
    }
}

}
