#pragma once
// Following a traced child from one system call to the next (x86-64 only),
// so that a test acts at the very call it is about instead of racing the
// child from outside.
#if defined(__x86_64__)
#    include <csignal>
#    include <functional>
#    include <sys/ptrace.h>
#    include <sys/types.h>
#    include <sys/user.h>
#    include <sys/wait.h>

namespace testing_support {

// Calls at_call at the entry and at the exit of every system call of a child
// that asked to be traced (PTRACE_TRACEME) and stopped itself before exec.
// True as soon as at_call returns true: the caller then owns what happens to
// the child (kill it, detach it). False when the child ended first, with its
// wait status in ended.
inline bool FollowSystemCalls(pid_t pid, std::function<bool(user_regs_struct const& regs, bool entering)> const& at_call,
    int* ended = nullptr)
{
    int status = 0;
    ::waitpid(pid, &status, 0); // its stop before it starts
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    bool entering = true; // a system call stops the child on entry, then on exit
    for (;;) {
        ::ptrace(PTRACE_SYSCALL, pid, nullptr, nullptr);
        if (::waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) {
            if (ended)
                *ended = status;
            return false;
        }
        if (WSTOPSIG(status) != (SIGTRAP | 0x80))
            continue; // the SIGTRAP of execve
        user_regs_struct regs {};
        ::ptrace(PTRACE_GETREGS, pid, nullptr, &regs);
        if (at_call(regs, entering))
            return true;
        entering = !entering;
    }
}

}
#endif
