// Signals that stop the real program mid-write: the output is never left
// half-written, no temporary stays, and the program ends by the signal, so
// that its caller sees it.
#include "platform/temporary_files.h"
#include "tests/support/bind_mount.h"
#include "tests/support/map_file.h"
#include "tests/support/run_program.h"
#include "tests/support/system_call_follower.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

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
#include <unistd.h>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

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
// Follows a process that Start traced, and kills it as it enters a rename,
// before the rename is made. False when it ended without one.
bool KillAtRename(pid_t pid)
{
    return FollowSystemCalls(pid, [&](user_regs_struct const& regs, bool entering) {
        long const call = long(regs.orig_rax);
        if (!entering || (call != SYS_rename && call != SYS_renameat && call != SYS_renameat2))
            return false;
        int status = 0;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return true;
    });
}

// Follows a process that Start traced, and kills it as it enters its second
// write into an unnamed file (opened with O_TMPFILE): mid-write, with part
// of the picture written. False when it ended before.
bool KillMidWrite(pid_t pid)
{
    bool opening_unnamed = false;
    long unnamed = -1;
    int writes = 0;
    return FollowSystemCalls(pid, [&](user_regs_struct const& regs, bool entering) {
        long const call = long(regs.orig_rax);
        if (!entering) {
            if (opening_unnamed && long(regs.rax) >= 0)
                unnamed = long(regs.rax);
            return false;
        }
        opening_unnamed = call == SYS_openat && (regs.rdx & O_TMPFILE) == O_TMPFILE;
        bool const writing = call == SYS_write || call == SYS_writev || call == SYS_pwrite64;
        if (!writing || long(regs.rdi) != unnamed || ++writes != 2)
            return false;
        int status = 0;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return true;
    });
}
#endif

// Waits until the process has created a file in the folder, beside the
// `already` files there, or has ended. True for a file.
bool WaitForNewFile(std::string const& folder, pid_t pid, size_t already)
{
    int const watch = ::inotify_init1(IN_CLOEXEC);
    ::inotify_add_watch(watch, folder.c_str(), IN_CREATE);
    int const ended = int(::syscall(SYS_pidfd_open, pid, 0));
    bool created = size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator())) > already;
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

// The kill lands as the run enters its second write into the unnamed file,
// followed with ptrace: a picture of 50 x 50 cells is written in several
// bands.
#if defined(__x86_64__) // the system call is read from its registers
TEST(Signals, KilledMidWriteLeavesNoOutputFile)
{
    TempDir dir;
    std::string const map = dir / "map.bin";
    WriteFile(map, MapBytes(60, 60));
    std::string const out = dir / "out.bmp";
    auto const before = Listing(dir.path());

    pid_t const pid = Start({ TILESCRIBE_BINARY, "N", map, out, "0", "0", "50", "50" }, true);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(KillMidWrite(pid)) << "the run ended before its second write";
    EXPECT_FALSE(Exists(out));
    EXPECT_EQ(Listing(dir.path()), before);
}
#endif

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
    // Another program's file keeps the writing folder, where the test
    // waits for the temporary to appear.
    std::string const writing = dir / "store/.tilescribe-writing";
    fs::create_directory(writing);
    WriteFile(writing + "/another program's", "");
    auto const before = Listing(dir.path());

    auto stop_mid_write = [&](int signal_number) {
        SCOPED_TRACE(strsignal(signal_number));
        pid_t const pid = Start({ TILESCRIBE_BINARY, "N", dir / "map.bin", dir / "fuse/out.bmp", "0", "0", "218", "218" });
        ASSERT_GT(pid, 0);
        bool const wrote = WaitForNewFile(writing, pid, 1);
        ::kill(pid, signal_number);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(wrote) << "the program ended before it wrote";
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
    ASSERT_EQ(left.size(), 2u);
    EXPECT_TRUE(left.contains(".tilescribe-writing/" + platform::TemporaryName(platform::ThisSystemToken(), uint32_t(pid), 0)))
        << testing::PrintToString(left);

    RunResult const next = RunTilescribe({ "Y", map, out, "0", "0", "4", "4" });
    EXPECT_EQ(next.err, "");
    EXPECT_EQ(Listing(dir / "pictures"), std::set<std::string> { "out.bmp" });
}
#endif
