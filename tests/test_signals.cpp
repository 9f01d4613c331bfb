// Signals that stop the real program mid-write: the output is never left
// half-written, no temporary stays, and the program ends by the signal, so
// that its caller sees it.
#include "tests/support/bind_mount.h"
#include "tests/support/map_file.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// True when the process holds an open file without a name in the folder:
// the output being written.
bool WritingUnnamedFile(pid_t pid, std::string const& folder)
{
    std::error_code ec;
    for (auto const& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        std::string const target = fs::read_symlink(fd.path(), ec).string();
        if (target.starts_with(folder + "/") && target.ends_with(" (deleted)"))
            return true;
    }
    return false;
}

// Starts the program headless and silent, with the default action for every
// signal, as a caller that wants to stop it would have it. Traced, it stops
// before it starts, for the caller to follow with ptrace.
pid_t Start(std::vector<std::string> const& args, bool traced = false)
{
    pid_t pid = ::fork();
    if (pid == 0) {
        if (traced) {
            ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
            ::raise(SIGSTOP);
        }
        int devnull = ::open("/dev/null", O_RDWR);
        ::dup2(devnull, 0);
        ::dup2(devnull, 1);
        ::dup2(devnull, 2);
        ::unsetenv("DISPLAY");
        for (int s = 1; s < NSIG; ++s)
            std::signal(s, SIG_DFL);
        // The signals that dump core by default must not leave a core file.
        rlimit const no_core = { 0, 0 };
        ::setrlimit(RLIMIT_CORE, &no_core);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (auto const& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(args[0].c_str(), argv.data());
        ::_exit(127);
    }
    return pid;
}

#if defined(__x86_64__)
// Follows a process that Start traced from one system call to the next, and
// kills it as it enters a rename, before the rename is made. False when it
// ended without one.
bool KillAtRename(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0); // its stop before it starts
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    bool entering = true; // a system call stops the process on entry, then on exit
    for (;;) {
        ::ptrace(PTRACE_SYSCALL, pid, nullptr, nullptr);
        if (::waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status))
            return false;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80))
            continue; // the SIGTRAP of execve, and no other signal is sent
        if (entering) {
            user_regs_struct regs {};
            ::ptrace(PTRACE_GETREGS, pid, nullptr, &regs);
            long const call = long(regs.orig_rax);
            if (call == SYS_rename || call == SYS_renameat || call == SYS_renameat2) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                return true;
            }
        }
        entering = !entering;
    }
}
#endif

// Waits until the process has created a file in the folder, or has ended.
// True for a file.
bool WaitForNewFile(std::string const& folder, pid_t pid)
{
    int const watch = ::inotify_init1(IN_CLOEXEC);
    ::inotify_add_watch(watch, folder.c_str(), IN_CREATE);
    int const ended = int(::syscall(SYS_pidfd_open, pid, 0));
    bool created = !fs::is_empty(folder);
    while (!created) {
        pollfd fds[2] = { { watch, POLLIN, 0 }, { ended, POLLIN, 0 } };
        if (::poll(fds, 2, 120 * 1000) <= 0 || !(fds[0].revents & POLLIN))
            break;
        created = true;
    }
    ::close(ended);
    ::close(watch);
    return created;
}

}

TEST(Signals, KilledMidWriteLeavesNoOutputFile)
{
    TempDir dir;
    std::string const map = dir / "map.bin";
    WriteFile(map, MapBytes(220, 220));
    std::string const out = dir / "out.bmp";
    auto const before = Listing(dir.path());

    // The largest picture (219 x 219 cells, 230 MB) takes long enough to
    // write that the kill lands mid-write; should a run finish first, retry.
    bool killed_mid_write = false;
    for (int attempt = 0; attempt < 5 && !killed_mid_write; ++attempt) {
        fs::remove(out);
        pid_t const pid = Start({ TILESCRIBE_BINARY, "N", map, out, "0", "0", "218", "218" });
        ASSERT_GT(pid, 0);
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        int status = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            if (WritingUnnamedFile(pid, dir.path())) {
                ::kill(pid, SIGKILL);
                killed_mid_write = true;
                break;
            }
            if (::waitpid(pid, &status, WNOHANG) == pid)
                break;
            std::this_thread::yield();
        }
        if (killed_mid_write || std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
    }
    ASSERT_TRUE(killed_mid_write) << "the program never held its output open long enough to be killed mid-write";
    EXPECT_FALSE(Exists(out));
    EXPECT_EQ(Listing(dir.path()), before);
}

// Where the output's folder has no unnamed temporary files (FUSE, NFS, SMB),
// the picture is written under a hidden name first. Every signal whose
// default action ends the program removes it, and the run ends by that
// signal, so that the caller sees it; what SIGKILL leaves, the next run into
// the folder removes.
TEST(Signals, MidWriteLeaveNoTemporaryFile)
{
    if (!BindfsUnavailable().empty())
        GTEST_SKIP() << BindfsUnavailable();
    TempDir dir;
    WriteFile(dir / "map.bin", MapBytes(220, 220));
    std::shared_ptr<void> const mount = MountFuse(dir.path());
    std::string const store = dir / "store";
    auto const before = Listing(dir.path());

    auto stop_mid_write = [&](int signal_number) {
        SCOPED_TRACE(strsignal(signal_number));
        pid_t const pid = Start({ TILESCRIBE_BINARY, "N", dir / "map.bin", dir / "fuse/out.bmp", "0", "0", "218", "218" });
        ASSERT_GT(pid, 0);
        bool const writing = WaitForNewFile(store, pid);
        ::kill(pid, signal_number);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(writing) << "the program ended before it wrote";
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit code " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), signal_number);
    };

    // Those a caller sends to stop it, limits the system enforces, and the
    // rest whose default action ends a process, faults included.
    int const signals[] = { SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1, SIGXCPU, SIGVTALRM, SIGPROF, SIGPWR,
        SIGSYS, SIGSTKFLT, SIGIO, SIGABRT, SIGSEGV, SIGRTMIN + 2, SIGRTMAX };
    for (int signal_number : signals) {
        stop_mid_write(signal_number);
        EXPECT_EQ(Listing(dir.path()), before);
    }

    stop_mid_write(SIGKILL);
    auto const left = Listing(dir.path());
    ASSERT_EQ(left.size(), before.size() + 2) << "SIGKILL left no temporary to remove";
    RunResult const next = RunTilescribe({ "Y", dir / "map.bin", dir / "fuse/next.bmp", "0", "0", "4", "4" });
    EXPECT_EQ(next.err, "");
    auto expected = before;
    expected.insert({ "store/next.bmp", "fuse/next.bmp" });
    EXPECT_EQ(Listing(dir.path()), expected);
}

// On file systems with unnamed files (ext4, XFS, tmpfs; the scratch folder),
// the finished picture takes its hidden name for a moment before the rename.
// SIGKILL then leaves the hidden name; the next run into the folder removes
// it. The kill is sent as the run enters the rename, followed with ptrace:
// sent from outside when the name appears, it lands in that moment only by
// chance, and on a busy machine hardly ever.
#if defined(__x86_64__) // the system call is read from its registers
TEST(Signals, KilledAtTheRenameLeavesNothingForLong)
{
    TempDir dir;
    std::string const map = dir / "map.bin";
    WriteFile(map, MapBytes(60, 60));
    std::string const out = dir / "pictures/out.bmp";
    fs::create_directory(dir / "pictures");

    pid_t const pid = Start({ TILESCRIBE_BINARY, "N", map, out, "0", "0", "50", "50" }, true);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(KillAtRename(pid)) << "the run ended without a rename";
    auto const left = Listing(dir / "pictures");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left.begin()->starts_with(".tilescribe-")) << *left.begin();

    RunResult const next = RunTilescribe({ "Y", map, out, "0", "0", "4", "4" });
    EXPECT_EQ(next.err, "");
    EXPECT_EQ(Listing(dir / "pictures"), std::set<std::string> { "out.bmp" });
}
#endif
