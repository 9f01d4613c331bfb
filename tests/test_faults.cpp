// Faults met by the real program: each gives a clear message, exit code 0,
// and leaves no output file and no temporary file behind.
#include "map/map_data.h"
#include "platform/application.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "tests/support/map_file.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// The caption of the program's dialogs is its title, the executable's name.
std::string const Caption = "tilescribe: ";

// Every path under the folder, so that a run can be shown to have created,
// left or removed nothing.
std::set<std::string> Listing(std::string const& folder)
{
    std::set<std::string> names;
    for (auto const& entry : fs::recursive_directory_iterator(folder))
        names.insert(fs::relative(entry.path(), folder).string());
    return names;
}

// The nobody account, for faults that root would not meet.
constexpr char const* Nobody[] = { "/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups" };

// Why the program cannot be run without privileges here, or "" when it can.
std::string CannotRunUnprivileged()
{
    if (::geteuid() != 0)
        return "";
    if (!Exists(Nobody[0]))
        return "setpriv is missing";
    std::vector<std::string> argv(std::begin(Nobody), std::end(Nobody));
    argv.insert(argv.end(), { "/usr/bin/test", "-x", TILESCRIBE_BINARY });
    if (RunProgram(Nobody[0], argv).exit_code != 0)
        return "the unprivileged user cannot execute " TILESCRIBE_BINARY;
    return "";
}

// Runs the program as an unprivileged user (as itself when not root).
RunResult RunUnprivileged(std::vector<std::string> const& args)
{
    if (::geteuid() != 0)
        return RunTilescribe(args);
    std::vector<std::string> argv(std::begin(Nobody), std::end(Nobody));
    argv.push_back(TILESCRIBE_BINARY);
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(Nobody[0], argv);
}

struct Scenario {
    std::vector<std::string> args;
    RunOptions options;
    bool unprivileged = false;
    std::string message; // part of what standard error must show
};

struct Fault {
    char const* name;
    std::function<Scenario(TempDir const&)> setup;
};

std::string const SmallMap = MapBytes(6, 6);

// A map file in the folder, readable by everyone.
std::string PutMap(TempDir const& dir, std::string const& bytes = SmallMap)
{
    std::string const map = dir / "map.bin";
    WriteFile(map, bytes);
    ::chmod(map.c_str(), 0644);
    return map;
}

std::vector<std::string> Args(std::string const& map, std::string const& out, std::string const& end = "4")
{
    return { "Y", map, out, "0", "0", end, end };
}

// A Unix socket: an existing file that no one can open for reading.
std::string PutSocket(std::string const& path)
{
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    return path;
}

Fault const Faults[] = {
    { "output folder missing", [](TempDir const& dir) {
         std::string const out = dir / "missing/out.bmp";
         return Scenario { Args(PutMap(dir), out), {}, false, Caption + "Unable to create file \"" + out + "\"." };
     } },
    { "output path is a folder", [](TempDir const& dir) {
         std::string const out = dir / "out.bmp";
         fs::create_directory(out);
         return Scenario { Args(PutMap(dir), out), {}, false, Caption + "Unable to create file \"" + out + "\"." };
     } },
    { "output folder not writable", [](TempDir const& dir) {
         std::string const folder = dir / "read-only";
         fs::create_directory(folder);
         ::chmod(folder.c_str(), 0555);
         std::string const out = folder + "/out.bmp";
         return Scenario { Args(PutMap(dir), out), {}, true, Caption + "Unable to create file \"" + out + "\"." };
     } },
    { "file size limit reached mid-write", [](TempDir const& dir) {
         // 25 cells make 120054 bytes; the limit is 100 blocks of 512 bytes.
         std::string const out = dir / "out.bmp";
         RunOptions limited;
         limited.rlimit_shell = "ulimit -f 100";
         return Scenario { Args(PutMap(dir), out), limited, false,
             Caption + "Unable to write file \"" + out + "\": File too large." };
     } },
    { "map file unreadable", [](TempDir const& dir) {
         std::string const map = PutMap(dir);
         ::chmod(map.c_str(), 0);
         return Scenario { Args(map, dir / "out.bmp"), {}, true, Caption + "Permission denied." };
     } },
    { "map file present at the check but not to be opened", [](TempDir const& dir) {
         // What a map that vanishes after the check meets: the open fails,
         // and the system's text for the failure is shown.
         std::string const map = PutSocket(dir / "map.sock");
         return Scenario { Args(map, dir / "out.bmp"), {}, false, Caption + "No such device or address." };
     } },
};

}

TEST(Faults, EachGivesItsMessageAndLeavesNoFile)
{
    std::string const unprivileged_blocker = CannotRunUnprivileged();
    for (Fault const& fault : Faults) {
        SCOPED_TRACE(fault.name);
        TempDir dir;
        ::chmod(dir.path().c_str(), 0755);
        Scenario const s = fault.setup(dir);
        if (s.unprivileged && !unprivileged_blocker.empty()) {
            std::cout << "skipped: " << fault.name << ": " << unprivileged_blocker << "\n";
            continue;
        }
        auto const before = Listing(dir.path());

        RunResult const r = s.unprivileged ? RunUnprivileged(s.args) : RunTilescribe(s.args, s.options);

        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(r.signal, 0);
        EXPECT_NE(r.err.find(s.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(Listing(dir.path()), before);
    }
}

// A map that vanishes between the run's check and the reader's own check:
// the reader's plain message, and the map stays empty. A map that vanishes
// after the reader's check fails to open, as above.
TEST(Faults, MapGoneAtTheReadersCheckLeavesTheMapEmpty)
{
    TempDir dir;
    std::string const gone = dir / "gone.map";
    std::string const captured = dir / "stderr";

    platform::Application.Initialize("Tilescribe.exe", platform::MakeStderrFrontend());
    int const saved = ::dup(STDERR_FILENO);
    int const sink = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(sink, STDERR_FILENO);
    auto map = std::make_unique<TMapData>();
    map->LoadFromFile(gone);
    ::dup2(saved, STDERR_FILENO);
    ::close(sink);
    ::close(saved);

    EXPECT_EQ(ReadFile(captured), "Tilescribe: Can't load map file: \"" + gone + "\" : File does not exist!\n");
    EXPECT_EQ(map->MapWidth, 0);
    EXPECT_EQ(map->MapHeight, 0);
    try {
        platform::SequentialReader reader(gone);
        FAIL() << "a missing file opened";
    } catch (platform::EInOutError const& e) {
        EXPECT_STREQ(e.what(), "No such file or directory");
    }
}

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

pid_t Start(std::vector<std::string> const& args)
{
    pid_t pid = ::fork();
    if (pid == 0) {
        int devnull = ::open("/dev/null", O_RDWR);
        ::dup2(devnull, 0);
        ::dup2(devnull, 1);
        ::dup2(devnull, 2);
        ::unsetenv("DISPLAY");
        std::vector<char*> argv;
        for (auto const& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(args[0].c_str(), argv.data());
        ::_exit(127);
    }
    return pid;
}

}

TEST(Faults, KilledMidWriteLeavesNoOutputFile)
{
    TempDir dir;
    std::string const map = PutMap(dir, MapBytes(220, 220));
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
