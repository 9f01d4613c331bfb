// Faults met by the real program, each run in a scratch folder of its own:
// the message names the file and the cause, the exit code is 0, no file but
// the output changes, and neither a temporary file nor an old picture that a
// caller could take for this run's is left behind.
#include "map/map_data.h"
#include "platform/application.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "tests/support/bind_mount.h"
#include "tests/support/map_file.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <set>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

std::string const SmallMap = MapBytes(6, 6);
std::string const OldPicture = "an old picture";
// The 5 x 5 cells that Draw asks for.
std::string const DrawnSize = "200 x 200";

// The unexpected-error dialog as standard error shows it.
std::string Dialog(std::string const& message)
{
    return "tilescribe: " + message + ".\n";
}

std::string CannotCreate(std::string const& name)
{
    return Dialog("Unable to create file \"" + name + "\"");
}

std::string MapMissing(std::string const& name)
{
    return "Error: Error: Map file " + name + " does not exist. ";
}

// The 5 x 5 cells at the top left of the map, into the output.
std::vector<std::string> Draw(std::string const& output, std::string const& map = "map.map")
{
    return { "Y", map, output, "0", "0", "4", "4" };
}

// One run of the program in the scratch folder, which holds map.map (6 x 6
// cells) and is the run's working folder.
struct Scenario {
    std::vector<std::string> args;
    std::string message;        // part of standard error; "" when nothing may be printed
    std::set<std::string> left; // what the folder holds afterwards
    RunOptions options = {};
    std::function<void(std::string const& folder)> check = {};
    std::shared_ptr<void> keep = {}; // what must last while the program runs
    std::string skip = {};           // why the case cannot run here
};

struct Fault {
    char const* name;
    std::function<Scenario(std::string const& folder)> setup;
};

// A Unix socket: an existing file that no one can open.
void PutSocket(std::string const& path)
{
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

// An X display that takes connections and never says a word: a listener on
// the display's TCP port whose connections the kernel accepts and nobody
// reads.
struct SilentDisplay {
    int fd = -1;
    int number = -1;

    SilentDisplay()
    {
        for (int n = 40; n < 100 && number < 0; ++n) {
            fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address {};
            address.sin_family = AF_INET;
            address.sin_port = htons(uint16_t(6000 + n));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd, 8) == 0) {
                number = n;
            } else {
                ::close(fd);
                fd = -1;
            }
        }
    }
    ~SilentDisplay()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

std::string NeedsRoot(char const* what)
{
    return ::geteuid() == 0 ? "" : std::string(what) + " needs root";
}

std::string const& BindfsUnavailable()
{
    static std::string const reason = BindMount::Unavailable();
    return reason;
}

// A folder without unnamed temporary files: store/ shown at fuse/.
std::shared_ptr<void> MountFuse(std::string const& f)
{
    if (!BindfsUnavailable().empty())
        return nullptr;
    fs::create_directory(f + "/store");
    fs::create_directory(f + "/fuse");
    return std::make_shared<BindMount>(f + "/store", f + "/fuse");
}

// Setups shared by several cases.
Scenario OldPictureThenArguments(std::string const& f, std::vector<std::string> const& args, std::string const& message)
{
    WriteFile(f + "/out.bmp", OldPicture);
    return { args, message, { "map.map" } };
}

Scenario LinkToSomethingElse(std::string const& f, std::function<void(std::string const&)> const& make_target,
    std::set<std::string> left)
{
    make_target(f);
    fs::create_symlink("target", f + "/link");
    left.insert({ "map.map", "link" });
    return { Draw("link"), CannotCreate("link"), left, {}, [](std::string const& t) {
                EXPECT_TRUE(fs::is_symlink(t + "/link"));
            } };
}

Scenario InPlaceAsNobody(std::string const& f, mode_t folder_mode, std::vector<std::string> const& args, std::string const& message)
{
    fs::create_directory(f + "/shared");
    WriteFile(f + "/shared/out.bmp", OldPicture);
    ::chmod((f + "/shared").c_str(), folder_mode);
    ::chmod((f + "/shared/out.bmp").c_str(), 0666);
    Scenario run { args, message, { "map.map", "shared/", "shared/out.bmp" } };
    run.options.as_nobody = true;
    run.skip = NeedsRoot("an old output of another user");
    if (run.skip.empty())
        run.skip = CannotRunAsNobody();
    return run;
}

Fault const Faults[] = {
    // Output that cannot be written.
    { "output folder missing", [](std::string const&) {
         return Scenario { Draw("missing/out.bmp"), CannotCreate("missing/out.bmp"), { "map.map" } };
     } },
    { "output is a folder", [](std::string const& f) {
         fs::create_directory(f + "/pictures");
         return Scenario { Draw("pictures"), CannotCreate("pictures"), { "map.map", "pictures/" } };
     } },
    { "output is a named pipe", [](std::string const& f) {
         ::mkfifo((f + "/pipe").c_str(), 0644);
         return Scenario { Draw("pipe"), CannotCreate("pipe"), { "map.map", "pipe" }, {},
             [](std::string const& t) { EXPECT_TRUE(fs::is_fifo(t + "/pipe")); } };
     } },
    { "output folder not writable", [](std::string const& f) {
         fs::create_directory(f + "/locked");
         ::chmod((f + "/locked").c_str(), 0755);
         Scenario run { Draw("locked/out.bmp"), CannotCreate("locked/out.bmp"), { "map.map", "locked/" } };
         run.options.as_nobody = true;
         run.skip = CannotRunAsNobody();
         return run;
     } },
    { "file size limit reached mid-write", [](std::string const& f) {
         // 25 cells make 120054 bytes; the limit is 100 blocks of 512 bytes.
         WriteFile(f + "/out.bmp", OldPicture);
         Scenario run { Draw("out.bmp"), Dialog("Unable to write file \"out.bmp\": File too large"), { "map.map" } };
         run.options.rlimit_shell = "ulimit -f 100";
         return run;
     } },
    { "input map given as output", [](std::string const&) {
         return Scenario { Draw("map.map"), "Output bitmap file map.map is the input map file", { "map.map" } };
     } },
    { "output a second name of the input map", [](std::string const& f) {
         fs::create_hard_link(f + "/map.map", f + "/same.bmp");
         return Scenario { Draw("same.bmp"), "Output bitmap file same.bmp is the input map file", { "map.map", "same.bmp" } };
     } },

    // Maps that cannot be read.
    { "map file unreadable", [](std::string const& f) {
         WriteFile(f + "/secret.map", SmallMap);
         ::chmod((f + "/secret.map").c_str(), 0);
         Scenario run { Draw("out.bmp", "secret.map"), Dialog("Permission denied"), { "map.map", "secret.map" } };
         run.options.as_nobody = true;
         run.skip = CannotRunAsNobody();
         return run;
     } },
    { "map file present at the check but not to be opened", [](std::string const& f) {
         // What a map that vanishes after the check meets: the open fails,
         // and the system's text for the failure is shown.
         PutSocket(f + "/map.sock");
         return Scenario { Draw("out.bmp", "map.sock"), Dialog("No such device or address"), { "map.map", "map.sock" } };
     } },

    // Links at the output's name are judged by what they lead to.
    { "link to a folder", [](std::string const& f) {
         return LinkToSomethingElse(f, [](std::string const& t) { fs::create_directory(t + "/target"); }, { "target/" });
     } },
    { "link to a named pipe", [](std::string const& f) {
         return LinkToSomethingElse(f, [](std::string const& t) { ::mkfifo((t + "/target").c_str(), 0644); }, { "target" });
     } },
    { "link to a socket", [](std::string const& f) {
         return LinkToSomethingElse(f, [](std::string const& t) { PutSocket(t + "/target"); }, { "target" });
     } },
    { "link to a device", [](std::string const& f) {
         // The null device, made in the scratch folder.
         bool const made = ::mknod((f + "/device").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
         fs::create_symlink("device", f + "/target");
         Scenario run = LinkToSomethingElse(f, [](std::string const&) {}, { "device", "target" });
         run.check = [](std::string const& t) {
             EXPECT_TRUE(fs::is_symlink(t + "/link"));
             EXPECT_TRUE(fs::is_character_file(t + "/device"));
         };
         if (!made)
             run.skip = "no device node can be made here";
         return run;
     } },
    { "links that go round in a circle", [](std::string const& f) {
         fs::create_symlink("link", f + "/target");
         return LinkToSomethingElse(f, [](std::string const&) {}, { "target" });
     } },
    { "link to a file is written through", [](std::string const& f) {
         fs::create_directory(f + "/pictures");
         WriteFile(f + "/pictures/out.bmp", OldPicture);
         fs::create_symlink("pictures/out.bmp", f + "/link.bmp");
         return Scenario { Draw("link.bmp"), "", { "map.map", "link.bmp", "pictures/", "pictures/out.bmp" }, {},
             [](std::string const& t) {
                 EXPECT_TRUE(fs::is_symlink(t + "/link.bmp"));
                 EXPECT_EQ(PictureSize(t + "/pictures/out.bmp"), DrawnSize);
             } };
     } },
    { "dangling link into a folder is written through", [](std::string const& f) {
         fs::create_directory(f + "/pictures");
         fs::create_symlink(f + "/pictures/new.bmp", f + "/link.bmp");
         return Scenario { Draw("link.bmp"), "", { "map.map", "link.bmp", "pictures/", "pictures/new.bmp" }, {},
             [](std::string const& t) {
                 EXPECT_TRUE(fs::is_symlink(t + "/link.bmp"));
                 EXPECT_EQ(PictureSize(t + "/pictures/new.bmp"), DrawnSize);
             } };
     } },
    { "dangling link into a missing folder", [](std::string const& f) {
         fs::create_symlink("missing/new.bmp", f + "/link.bmp");
         return Scenario { Draw("link.bmp"), CannotCreate("link.bmp"), { "map.map", "link.bmp" } };
     } },
    { "the folder link the map is read through, as output", [](std::string const& f) {
         fs::create_directory(f + "/maps");
         WriteFile(f + "/maps/m.map", SmallMap);
         fs::create_symlink("maps", f + "/x");
         return Scenario { Draw("x", "x/m.map"), CannotCreate("x"), { "map.map", "maps/", "maps/m.map", "x" }, {},
             [](std::string const& t) {
                 EXPECT_TRUE(fs::is_symlink(t + "/x"));
                 EXPECT_EQ(ReadFile(t + "/maps/m.map"), SmallMap);
             } };
     } },

    // Once the output's name is known, no old picture survives a failure.
    { "old picture, three arguments", [](std::string const& f) {
         return OldPictureThenArguments(f, { "Y", "map.map", "out.bmp" }, Dialog("\"\" is an invalid integer"));
     } },
    { "old picture, numbers missing", [](std::string const& f) {
         return OldPictureThenArguments(f, { "Y", "map.map", "out.bmp", "0", "0" }, Dialog("\"\" is an invalid integer"));
     } },
    { "old picture, a number that is not one", [](std::string const& f) {
         return OldPictureThenArguments(f, { "Y", "map.map", "out.bmp", "abc", "0", "4", "4" },
             Dialog("\"abc\" is an invalid integer"));
     } },
    { "old picture, a number beyond 32 bits", [](std::string const& f) {
         return OldPictureThenArguments(f, { "Y", "map.map", "out.bmp", "0", "4294967296", "4", "4" },
             Dialog("\"4294967296\" is an invalid integer"));
     } },

    // An old output that may be written but not replaced.
    { "another user's file in a sticky folder is written in place", [](std::string const& f) {
         Scenario run = InPlaceAsNobody(f, 01777, Draw("shared/out.bmp"), "");
         run.check = [](std::string const& t) {
             EXPECT_EQ(PictureSize(t + "/shared/out.bmp"), DrawnSize);
             struct stat st;
             ASSERT_EQ(::stat((t + "/shared/out.bmp").c_str(), &st), 0);
             EXPECT_EQ(st.st_uid, 0u) << "the file was replaced, not written in place";
         };
         return run;
     } },
    { "another user's file in a sticky folder is cut when the run fails", [](std::string const& f) {
         Scenario run = InPlaceAsNobody(f, 01777, Draw("shared/out.bmp", "none.map"), MapMissing("none.map"));
         run.check = [](std::string const& t) { EXPECT_EQ(fs::file_size(t + "/shared/out.bmp"), 0u); };
         return run;
     } },
    { "a writable file in a folder that may not be written is written in place", [](std::string const& f) {
         Scenario run = InPlaceAsNobody(f, 0755, Draw("shared/out.bmp"), "");
         run.check = [](std::string const& t) { EXPECT_EQ(PictureSize(t + "/shared/out.bmp"), DrawnSize); };
         return run;
     } },

    // A folder without unnamed temporary files: the hidden temporary goes too.
    { "written on a folder without unnamed temporary files", [](std::string const& f) {
         Scenario run { Draw("fuse/out.bmp"), "", { "map.map", "store/", "store/out.bmp", "fuse/", "fuse/out.bmp" } };
         run.keep = MountFuse(f);
         run.skip = BindfsUnavailable();
         return run;
     } },
    { "file size limit on a folder without unnamed temporary files", [](std::string const& f) {
         Scenario run { Draw("fuse/out.bmp"), Dialog("Unable to write file \"fuse/out.bmp\": File too large"),
             { "map.map", "store/", "fuse/" } };
         run.keep = MountFuse(f);
         run.skip = BindfsUnavailable();
         if (run.skip.empty())
             WriteFile(f + "/store/out.bmp", OldPicture);
         run.options.rlimit_shell = "ulimit -f 100";
         return run;
     } },

    // The hidden name fits wherever the output's own name fits.
    { "a path of 4,094 bytes", [](std::string const& f) {
         std::string folder = f;
         std::set<std::string> left = { "map.map" };
         std::string relative;
         while (folder.size() + 1 + 250 + 6 < 4094) {
             folder += "/" + std::string(250, 'd');
             relative += std::string(250, 'd') + "/";
             left.insert(relative);
         }
         std::string const last(4094 - folder.size() - 1 - 6, 'e');
         folder += "/" + last;
         relative += last + "/";
         left.insert(relative);
         left.insert(relative + "x.bmp");
         fs::create_directories(folder);
         std::string const out = folder + "/x.bmp";
         EXPECT_EQ(out.size(), 4094u);
         return Scenario { Draw(out), "", left };
     } },

    // The process itself.
    { "a display that never answers", [](std::string const& f) {
         WriteFile(f + "/out.bmp", OldPicture);
         auto display = std::make_shared<SilentDisplay>();
         Scenario run { Draw("out.bmp", "none.map"), MapMissing("none.map"), { "map.map" } };
         run.options.set_env = { "DISPLAY=127.0.0.1:" + std::to_string(display->number) };
         run.options.deadline_seconds = 60;
         run.keep = display;
         if (display->number < 0)
             run.skip = "no display port from 6040 to 6099 is free";
         return run;
     } },
    { "standard error a pipe nobody reads", [](std::string const& f) {
         WriteFile(f + "/out.bmp", OldPicture);
         Scenario run { Draw("out.bmp", "none.map"), "", { "map.map" } };
         run.options.stderr_unread = true;
         return run;
     } },
    { "a stack of 24 KiB", [](std::string const&) {
         Scenario run { Draw("out.bmp"), "", { "map.map", "out.bmp" }, {},
             [](std::string const& t) { EXPECT_EQ(PictureSize(t + "/out.bmp"), DrawnSize); } };
         run.options.rlimit_shell = "ulimit -s 24";
         return run;
     } },
};

}

TEST(Faults, EachGivesItsMessageAndLeavesNoFile)
{
    for (Fault const& fault : Faults) {
        SCOPED_TRACE(fault.name);
        TempDir dir;
        // Runs as nobody must reach the folder and read the map.
        ::chmod(dir.path().c_str(), 0755);
        WriteFile(dir / "map.map", SmallMap);
        Scenario run = fault.setup(dir.path());
        if (!run.skip.empty()) {
            std::cout << "skipped: " << fault.name << ": " << run.skip << "\n";
            continue;
        }
        run.options.cwd = dir.path();

        RunResult const r = RunTilescribe(run.args, run.options);

        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.out, "");
        if (run.message.empty())
            EXPECT_EQ(r.err, "");
        else
            EXPECT_NE(r.err.find(run.message), std::string::npos) << r.err;
        EXPECT_EQ(Listing(dir.path()), run.left);
        EXPECT_EQ(ReadFile(dir / "map.map"), SmallMap) << "the map must survive";
        if (run.check)
            run.check(dir.path());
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

// Starts the program headless and silent, with the default action for every
// signal, as a caller that wants to stop it would have it.
pid_t Start(std::vector<std::string> const& args)
{
    pid_t pid = ::fork();
    if (pid == 0) {
        int devnull = ::open("/dev/null", O_RDWR);
        ::dup2(devnull, 0);
        ::dup2(devnull, 1);
        ::dup2(devnull, 2);
        ::unsetenv("DISPLAY");
        for (int s : { SIGHUP, SIGINT, SIGQUIT, SIGTERM })
            std::signal(s, SIG_DFL);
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

TEST(Faults, KilledMidWriteLeavesNoOutputFile)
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
// the picture is written under a hidden name first. A signal that stops the
// run removes it, and the run ends by that signal, so that the caller sees
// it; what SIGKILL leaves, the next run into the folder removes.
TEST(Faults, SignalsMidWriteLeaveNoTemporaryFile)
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

    for (int signal_number : { SIGTERM, SIGINT, SIGHUP }) {
        stop_mid_write(signal_number);
        EXPECT_EQ(Listing(dir.path()), before);
    }

    stop_mid_write(SIGKILL);
    auto const left = Listing(dir.path());
    ASSERT_EQ(left.size(), before.size() + 2) << "SIGKILL left no temporary to remove";
    RunResult const next = RunTilescribe(Draw(dir / "fuse/next.bmp", dir / "map.bin"));
    EXPECT_EQ(next.err, "");
    auto expected = before;
    expected.insert({ "store/next.bmp", "fuse/next.bmp" });
    EXPECT_EQ(Listing(dir.path()), expected);
}
