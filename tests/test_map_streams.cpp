// Maps that arrive as streams, and standard output, run as a shell runs
// both programs: a pipe, a FIFO, a process substitution, standard input and
// a procfs file are read whole before anything is written; a stream carrying
// the output's own file, or a standard output that a shell opened on the
// map, leaves the map as it was; a standard output left non-blocking is
// waited on, not given up.
#include "tests/support/map_file.h"
#include "tests/support/render_command.h"
#include "tests/support/run_program.h"
#include "tests/support/system_call_follower.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <ostream>
#include <poll.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testing_support;

namespace {

// Runs a bash script in the folder: $0 is the program, then the arguments.
RunResult Shell(TempDir const& dir, std::string const& script, std::string const& program, std::vector<std::string> const& args)
{
    RunOptions in_dir;
    in_dir.cwd = dir.path();
    std::vector<std::string> argv = { "bash", "-c", script, program };
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram("/bin/bash", argv, in_dir);
}

// What a run left under the name, if anything.
std::optional<std::string> Left(std::string const& path)
{
    return Exists(path) ? std::optional(ReadFile(path)) : std::nullopt;
}

template<typename Case>
std::string CaseName(testing::TestParamInfo<Case> const& info)
{
    return info.param.name;
}

// tilescribe, with the map streamed from the file named as the output: the
// stream is read whole and compared before the output is touched, so the run
// ends as one given the map file itself under the output's name, and the
// map stays. To another output the stream draws what the file draws.
struct TilescribeCase {
    std::string name;
    std::string script; // $0 the program, $1 the map, $2 the output, then the rectangle
    std::vector<std::string> rectangle;
};

// A case is shown in a failure by its name.
void PrintTo(TilescribeCase const& c, std::ostream* out) { *out << c.name; }

class TilescribeStreamFromTheOutput : public testing::TestWithParam<TilescribeCase> { };

TEST_P(TilescribeStreamFromTheOutput, KeepsTheMapAndEndsAsTheFileWould)
{
    TilescribeCase const& c = GetParam();
    TempDir dir;
    std::string const map = ReadFile(Example("small"));
    WriteFile(dir / "a.map", map);
    auto const run = [&](std::string const& script, std::string const& output) {
        std::vector<std::string> args = { "a.map", output };
        args.insert(args.end(), c.rectangle.begin(), c.rectangle.end());
        return Shell(dir, script, TILESCRIBE_BINARY, args);
    };
    std::string const as_file = "\"$0\" N \"$1\" \"$2\" \"${@:3}\"";

    auto const file_onto_map = run(as_file, "a.map");
    ASSERT_TRUE(ReadFile(dir / "a.map") == map);
    auto const stream_onto_map = run(c.script, "a.map");
    EXPECT_TRUE(ReadFile(dir / "a.map") == map) << "the map was replaced or removed";
    EXPECT_EQ(stream_onto_map.exit_code, 0);
    EXPECT_EQ(stream_onto_map.err, file_onto_map.err);

    // An old picture of another name goes, as with the map file.
    WriteFile(dir / "old.bmp", "an old picture");
    auto const file_run = run(as_file, "old.bmp");
    std::optional<std::string> const file_left = Left(dir / "old.bmp");
    WriteFile(dir / "old.bmp", "an old picture");
    auto const stream_run = run(c.script, "old.bmp");
    EXPECT_EQ(stream_run.err, file_run.err);
    EXPECT_TRUE(Left(dir / "old.bmp") == file_left) << "not what the map file leaves";
}

std::string const FromSubstitution = "\"$0\" N <(cat \"$1\") \"$2\" \"${@:3}\"";
std::string const FromStandardInput = "cat \"$1\" | \"$0\" N /dev/stdin \"$2\" \"${@:3}\"";

INSTANTIATE_TEST_SUITE_P(MapStreams, TilescribeStreamFromTheOutput,
    testing::Values(TilescribeCase { "SubstitutionDraws", FromSubstitution, { "0", "0", "1", "1" } },
        TilescribeCase { "SubstitutionBadNumber", FromSubstitution, { "0", "x", "1", "1" } },
        TilescribeCase { "SubstitutionOutOfRange", FromSubstitution, { "0", "0", "99", "1" } },
        TilescribeCase { "StandardInputDraws", FromStandardInput, { "0", "0", "-1", "-1" } },
        TilescribeCase { "StandardInputBadNumber", FromStandardInput, { "0", "0", "1", "y" } },
        TilescribeCase { "StandardInputOutOfRange", FromStandardInput, { "5", "0", "2", "1" } }),
    CaseName<TilescribeCase>);

// tilescribe-render reads standard input, pipes, FIFOs, process
// substitutions and files whose size the system does not state, and draws
// what it draws from the same bytes in a file.
struct RenderStreamCase {
    std::string name;
    std::string script; // $0 the program, $1 the map; writes out.png
    std::string map;    // the map's bytes, also given as the file m.map
};

void PrintTo(RenderStreamCase const& c, std::ostream* out) { *out << c.name; }

class RenderReadsStreams : public testing::TestWithParam<RenderStreamCase> { };

TEST_P(RenderReadsStreams, AsTheFileWithTheSameBytes)
{
    RenderStreamCase const& c = GetParam();
    TempDir dir;
    WriteFile(dir / "m.map", c.map);
    auto const file = Render({ dir / "m.map", "-o", dir / "file.png" });
    ASSERT_EQ(file.exit_code, 0) << file.err;

    auto const run = Shell(dir, c.script, RENDER_BINARY, { "m.map" });
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, "");
    ASSERT_TRUE(Exists(dir / "out.png"));
    EXPECT_TRUE(ReadFile(dir / "out.png") == ReadFile(dir / "file.png")) << "not the picture of the map file";
}

// /proc/self/cmdline states no size; its first bytes are argv[0], which bash
// sets: 215 bytes of 3 are a map of 3 x 3 cells, each of terrain 3, turned
// three times, holding object 3.
std::string const Threes(215, '\3');

INSTANTIATE_TEST_SUITE_P(MapStreams, RenderReadsStreams,
    testing::Values(RenderStreamCase { "ProcessSubstitution", "\"$0\" <(cat \"$1\") -o out.png", ReadFile(Example("small")) },
        RenderStreamCase { "StandardInputPipe", "cat \"$1\" | \"$0\" - -o out.png", ReadFile(Example("small")) },
        RenderStreamCase { "StandardInputToStandardOutput", "cat \"$1\" | \"$0\" - > out.png", ReadFile(Example("small")) },
        RenderStreamCase { "Fifo", "mkfifo f && { \"$0\" f -o out.png & cat \"$1\" > f; wait $!; }", ReadFile(Example("medium")) },
        RenderStreamCase { "ProcfsFile", "exec -a \"$(printf '\\003%.0s' {1..215})\" \"$0\" /proc/self/cmdline -o out.png", Threes }),
    CaseName<RenderStreamCase>);

// A stream is held to the rules of a file: one that ends early is refused
// with the same words, under its name ("standard input" for -), and one
// longer than any map is refused without being read to its end.
struct RenderRefusalCase {
    std::string name;
    std::string script; // $0 the program, $1 a map of 10 x 10 cells
    std::string message;
};

void PrintTo(RenderRefusalCase const& c, std::ostream* out) { *out << c.name; }

class RenderRefusesStreams : public testing::TestWithParam<RenderRefusalCase> { };

TEST_P(RenderRefusesStreams, AsItRefusesFiles)
{
    RenderRefusalCase const& c = GetParam();
    TempDir dir;
    WriteFile(dir / "m.map", MapBytes(10, 10));
    auto const before = Listing(dir.path());
    auto const run = Shell(dir, c.script, RENDER_BINARY, { "m.map" });
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_TRUE(run.err.starts_with("tilescribe-render: " + c.message)) << run.err;
    EXPECT_TRUE(run.err.ends_with("\n") && run.err.find('\n') == run.err.size() - 1) << run.err;
    EXPECT_EQ(run.out, "");
    auto after = Listing(dir.path());
    after.erase("f");
    EXPECT_EQ(after, before) << "a file was left";
}

INSTANTIATE_TEST_SUITE_P(MapStreams, RenderRefusesStreams,
    testing::Values(RenderRefusalCase { "HeaderCut", "printf abc | \"$0\" - -o out.png", "standard input: ends before its header: 3 of 8 bytes" },
        RenderRefusalCase { "RecordsCut", "head -c 2000 \"$1\" | \"$0\" - -o out.png",
            "standard input: ends before its records: a map of 10 x 10 cells takes 2308 bytes, the file holds 2000\n" },
        RenderRefusalCase { "FifoCut", "mkfifo f && { \"$0\" f -o out.png & head -c 5 \"$1\" > f; wait $!; }", "f: ends before its header: 5 of 8 bytes\n" },
        // "Name:" begins the file: 'N' columns and ':' rows.
        RenderRefusalCase { "ProcfsFileCut", "\"$0\" /proc/self/status -o out.png",
            "/proc/self/status: ends before its records: a map of 78 x 58 cells takes 104060 bytes, the file holds " },
        RenderRefusalCase { "EndlessStream", "cat /dev/zero | \"$0\" - -o out.png; exit ${PIPESTATUS[1]}",
            "standard input: is longer than any map: a map file holds at most 1113208 bytes\n" }),
    CaseName<RenderRefusalCase>);

// The map is never written through standard output that a shell opened on
// it, nor replaced by an output that a stream shows to be the map.
struct OntoTheMapCase {
    std::string name;
    std::string script; // $0 the program, $1 the map
    std::string message;
};

void PrintTo(OntoTheMapCase const& c, std::ostream* out) { *out << c.name; }

class RenderOntoTheMap : public testing::TestWithParam<OntoTheMapCase> { };

TEST_P(RenderOntoTheMap, IsRefusedAndTheMapStays)
{
    OntoTheMapCase const& c = GetParam();
    TempDir dir;
    std::string const map = ReadFile(Example("small"));
    WriteFile(dir / "a.map", map);
    auto const run = Shell(dir, c.script, RENDER_BINARY, { "a.map" });
    EXPECT_EQ(run.exit_code, 5);
    EXPECT_EQ(run.err, "tilescribe-render: " + c.message + "\n");
    EXPECT_TRUE(ReadFile(dir / "a.map") == map) << "the map was written";
    EXPECT_EQ(Listing(dir.path()), std::set<std::string> { "a.map" });
}

INSTANTIATE_TEST_SUITE_P(MapStreams, RenderOntoTheMap,
    testing::Values(OntoTheMapCase { "Appended", "\"$0\" -o - --region 0,0,1,1 \"$1\" >> \"$1\"", "standard output: is the map file itself" },
        OntoTheMapCase { "OpenedForReadingAndWriting", "\"$0\" -o - --region 0,0,1,1 \"$1\" 1<> \"$1\"", "standard output: is the map file itself" },
        OntoTheMapCase { "ThumbnailAppended", "\"$0\" --fit 8 -o - \"$1\" >> \"$1\"", "standard output: is the map file itself" },
        OntoTheMapCase { "StreamOfTheOutput", "\"$0\" <(cat \"$1\") -o \"$1\" --format bmp", "a.map: is the map file itself" }),
    CaseName<OntoTheMapCase>);

#if defined(__x86_64__)
// Follows the run from one system call to the next until it waits in poll
// for standard output to take bytes, and lets it go on untraced; or until
// it ends, with its wait status.
std::optional<int> FollowUntilItWaitsToWrite(pid_t pid)
{
    int ended = 0;
    bool const waits = FollowSystemCalls(
        pid,
        [&](user_regs_struct const& regs, bool entering) {
            if (!entering || (regs.orig_rax != SYS_poll && regs.orig_rax != SYS_ppoll))
                return false;
            // The first pollfd, read from the run's memory.
            pollfd first {};
            int const memory = ::open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
            bool const got = ::pread(memory, &first, sizeof first, off_t(regs.rdi)) == ssize_t(sizeof first);
            ::close(memory);
            if (!got || first.fd != STDOUT_FILENO || !(first.events & POLLOUT))
                return false;
            ::ptrace(PTRACE_DETACH, pid, nullptr, nullptr);
            return true;
        },
        &ended);
    return waits ? std::nullopt : std::optional<int>(ended);
}
#endif

// Standard output a pipe left non-blocking and full when the run first
// writes: the run waits until its reader reads, then writes the rest.
TEST(MapStreams, RenderWaitsOnANonBlockingStandardOutput)
{
#if !defined(__x86_64__)
    GTEST_SKIP() << "the run is followed through the x86-64 registers";
#else
    TempDir dir;
    WriteFile(dir / "m.map", ReadFile(Example("medium")));
    auto const file = Render({ "--format", "bmp", "-o", dir / "file.bmp", dir / "m.map" });
    ASSERT_EQ(file.exit_code, 0) << file.err;

    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    ::fcntl(pipe[1], F_SETFL, ::fcntl(pipe[1], F_GETFL) | O_NONBLOCK);
    std::string filler;
    char const block[4096] = { 'f' };
    for (ssize_t n; (n = ::write(pipe[1], block, sizeof block)) > 0;)
        filler.append(block, size_t(n));
    ASSERT_TRUE(errno == EAGAIN) << "the pipe is full";

    std::string const err = dir / "err.txt";
    std::vector<std::string> const args = { RENDER_BINARY, "--format", "bmp", "-o", "-", dir / "m.map" };
    pid_t const pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::raise(SIGSTOP);
        ::dup2(pipe[1], STDOUT_FILENO);
        ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
        ::dup2(::open("/dev/null", O_RDONLY), STDIN_FILENO);
        ::unsetenv("DISPLAY");
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (auto const& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipe[1]);
    std::optional<int> status = FollowUntilItWaitsToWrite(pid);
    std::string bytes;
    char buffer[65536];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, size_t(n));
    ::close(pipe[0]);
    if (!status) {
        int ended = 0;
        ::waitpid(pid, &ended, 0);
        status = ended;
    }
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status << ": " << ReadFile(err);
    EXPECT_EQ(ReadFile(err), "");
    EXPECT_TRUE(bytes == filler + ReadFile(dir / "file.bmp")) << bytes.size() << " bytes read";
#endif
}

}
