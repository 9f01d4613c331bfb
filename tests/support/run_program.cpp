/*
 * Runs a child process with both output streams captured, and builds the other helpers on that.
 * RunProgram makes the pipes and the final argument list before forking; the child then sets up
 * its streams, environment and folder and executes, while the parent drains the pipes and only
 * then reaps it. A failure to start shows as an exit code, not as an exception, because it happens
 * after the fork.
 */
#include "tests/support/run_program.h"

#include <cerrno>
#include <fcntl.h>
#include <iterator>
#include <poll.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testing_support {

namespace {

// A quote inside closes the quoted text, adds an escaped quote and reopens it: it's becomes
// 'it'\''s'.
std::string ShellQuote(std::string const& s)
{
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

}

// The nobody account, for faults that root would not meet: root may read,
// delete and replace any file.
constexpr char const* AsNobody[] = { "/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups" };

// Without root the answer is "", since RunProgram then ignores as_nobody.
std::string CannotRunAsNobody()
{
    if (::geteuid() != 0)
        return "";
    if (!Exists(AsNobody[0]))
        return "setpriv is missing";
    std::vector<std::string> argv(std::begin(AsNobody), std::end(AsNobody));
    // Run as nobody itself, so that folders on the way which nobody may not enter count too.
    argv.insert(argv.end(), { "/usr/bin/test", "-x", TILESCRIBE_BINARY });
    if (RunProgram(AsNobody[0], argv).exit_code != 0)
        return "nobody cannot execute " TILESCRIBE_BINARY;
    return "";
}

RunResult RunProgram(std::string const& program, std::vector<std::string> const& args, RunOptions const& options)
{
    int out_pipe[2], err_pipe[2];
    // The copies dup2 makes in the child lack the close-on-exec flag, so only those survive execv.
    if (::pipe2(out_pipe, O_CLOEXEC) != 0 || ::pipe2(err_pipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    if (options.stderr_unread) {
        // Closed before the program starts, so that its first message meets it closed.
        ::close(err_pipe[0]);
        // poll skips a negative descriptor, so the loop below leaves this slot alone.
        err_pipe[0] = -1;
    }

    std::vector<std::string> argv_strings;
    std::string exe = program;
    if (!options.rlimit_shell.empty()) {
        // exec replaces the shell, which keeps the limits and makes the exit status or signal the
        // program's own.
        std::string command = options.rlimit_shell + "; exec";
        for (auto const& a : args)
            command += " " + ShellQuote(a);
        argv_strings = { "/bin/sh", "-c", command };
        exe = "/bin/sh";
    } else {
        argv_strings = args;
    }
    // The wrappers go in front: timeout, then setpriv.
    if (options.as_nobody && ::geteuid() == 0) {
        argv_strings.insert(argv_strings.begin(), std::begin(AsNobody), std::end(AsNobody));
        exe = AsNobody[0];
    }
    // Inserted last, so it stands first: 5 seconds as nobody gives timeout 5 setpriv ... program.
    if (options.deadline_seconds > 0) {
        argv_strings.insert(argv_strings.begin(), { "/usr/bin/timeout", std::to_string(options.deadline_seconds) });
        exe = "/usr/bin/timeout";
    }

    pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::dup2(out_pipe[1], 1);
        ::dup2(err_pipe[1], 2);
        // A program that reads its input meets end of file instead of waiting.
        int devnull = ::open("/dev/null", O_RDONLY);
        ::dup2(devnull, 0);
        // Only the three standard streams, as from a shell, whatever the
        // test runner left open: limits on descriptors count from there.
        ::close_range(3, ~0U, 0);
        for (auto const& name : options.unset_env)
            ::unsetenv(name.c_str());
        // Set after unsetting, so a name in both lists ends up set. putenv keeps the pointer, and
        // options outlives the execv.
        for (auto const& kv : options.set_env)
            ::putenv(const_cast<char*>(kv.c_str()));
        // _exit skips the exit handlers and buffered output inherited from the test process. 126
        // means the folder failed, 127 the execv.
        if (!options.cwd.empty() && ::chdir(options.cwd.c_str()) != 0)
            ::_exit(126);
        std::vector<char*> argv;
        argv.reserve(argv_strings.size() + 1);
        for (auto& s : argv_strings)
            argv.push_back(const_cast<char*>(s.c_str()));
        argv.push_back(nullptr);
        ::execv(exe.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);

    RunResult result;
    pollfd fds[2] = { { out_pipe[0], POLLIN, 0 }, { err_pipe[0], POLLIN, 0 } };
    std::string* sinks[2] = { &result.out, &result.err };
    int open_count = options.stderr_unread ? 1 : 2;
    // Both pipes are drained together: a child blocked on one full pipe would never finish the
    // other. End of file comes once every holder of the write end is gone, descendants included.
    while (open_count > 0) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // A hang-up may come without POLLIN; the read then returns 0 and closes the slot.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buffer[4096];
            ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, size_t(n));
            } else {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open_count;
            }
        }
    }
    int status = 0;
    rusage usage {};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) { }
    result.max_resident_kib = usage.ru_maxrss;
    // After a signal exit_code keeps its -1, and after a normal exit signal stays 0.
    if (WIFEXITED(status))
        result.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    return result;
}

RunResult RunTilescribe(std::vector<std::string> const& args, RunOptions const& options)
{
    // RunProgram passes args as the whole argv, so the name goes in first.
    std::vector<std::string> argv = { TILESCRIBE_BINARY };
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(TILESCRIBE_BINARY, argv, options);
}

std::string PictureSize(std::string const& path)
{
    // The prefix on failure keeps the text from equalling a size, and shows the reason in a failed
    // comparison.
    RunResult r = RunProgram("/usr/bin/identify", { "identify", "-format", "%w x %h", path });
    return r.exit_code == 0 ? r.out : "not a picture: " + r.err;
}

}
