// Replacing an output: what a stopped run left in the writing folder goes,
// and only that; another writer's temporary stays while it may still be
// written; the run never lists the output's folder; the replaced file's
// permission bits, owner and extended attributes pass to the new one; a
// failure names its real cause and says when the old file is still there.
#include "platform/temporary_files.h"
#include "tests/support/map_file.h"
#include "tests/support/render_command.h"
#include "tests/support/run_program.h"
#include "tests/support/sanitizers.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

std::string const Writing = platform::WritingFolder;

// No process has this number: above any pid_max.
constexpr uint32_t DeadWriter = 999999999;

// Another system's token: this one's, changed in its first digit.
std::string ForeignToken()
{
    std::string token = platform::ThisSystemToken();
    token[0] = token[0] == 'a' ? 'b' : 'a';
    return token;
}

std::string Temporary(std::string const& system, uint32_t pid)
{
    return Writing + "/" + platform::TemporaryName(system, pid, 0);
}

// Sets a file's modification time so many seconds back.
void Age(std::string const& path, int seconds)
{
    timespec times[2] = {};
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// One folder as a run finds it: temporaries in the writing folder, who
// holds what, and what must be left after a run into the folder.
struct SweepCase {
    std::string name;
    // Makes the temporaries in the folder; returns what must be left of
    // them. May keep a descriptor open (a lock) in `held`.
    std::function<std::set<std::string>(std::string const& folder, int& held)> setup;
};

void PrintTo(SweepCase const& c, std::ostream* os)
{
    *os << c.name;
}

class Sweep : public testing::TestWithParam<SweepCase> { };

TEST_P(Sweep, TakesWhatDeadRunsLeftAndNothingElse)
{
    TempDir dir;
    WriteFile(dir / "map.map", MapBytes(6, 6));
    fs::create_directory(dir / Writing);
    int held = -1;
    std::set<std::string> expected = GetParam().setup(dir.path(), held);
    // The same run leaves its own temporaries in every case: a killed run
    // of this system whose process is gone.
    WriteFile(dir / Temporary(platform::ThisSystemToken(), DeadWriter), "half a picture");

    RunResult const r = Render({ "--region=0,0,2,2", "-o", dir / "out.png", dir / "map.map" });
    if (held >= 0)
        ::close(held);

    EXPECT_EQ(r.err, "");
    expected.insert({ "map.map", "out.png" });
    if (expected.size() > 2)
        expected.insert(Writing + "/");
    EXPECT_EQ(Listing(dir.path()), expected);
}

INSTANTIATE_TEST_SUITE_P(Temporaries, Sweep,
    testing::Values(
        SweepCase { "OnlyDeadOnesOfThisSystem",
            [](std::string const&, int&) { return std::set<std::string> {}; } },
        // A writer on another machine, or in another container: its process
        // number means nothing here, and its file is young.
        SweepCase { "AnotherSystemsYoungOneStays",
            [](std::string const& f, int&) {
                std::string const young = Temporary(ForeignToken(), DeadWriter);
                WriteFile(f + "/" + young, "being written");
                Age(f + "/" + young, 59 * 60);
                std::string const first = Temporary(ForeignToken(), 1);
                WriteFile(f + "/" + first, "a container's entry point's");
                return std::set<std::string> { young, first };
            } },
        // Left alone for more than an hour: a dead run's, whatever wrote it;
        // the entry point of a container that is gone among them.
        SweepCase { "AnyOldOneGoes",
            [](std::string const& f, int&) {
                for (std::string const& old : { Temporary(ForeignToken(), 1), Temporary(ForeignToken(), DeadWriter) }) {
                    WriteFile(f + "/" + old, "left long ago");
                    Age(f + "/" + old, 61 * 60);
                }
                return std::set<std::string> {};
            } },
        SweepCase { "ALiveWriterOfThisSystemKeepsItsOwn",
            [](std::string const& f, int&) {
                std::string const live = Temporary(platform::ThisSystemToken(), uint32_t(::getpid()));
                WriteFile(f + "/" + live, "being written");
                return std::set<std::string> { live };
            } },
        SweepCase { "ALockedOneStaysHoweverOld",
            [](std::string const& f, int& held) {
                std::string const locked = Temporary(ForeignToken(), DeadWriter);
                WriteFile(f + "/" + locked, "being written over a network");
                Age(f + "/" + locked, 3 * 3600);
                held = ::open((f + "/" + locked).c_str(), O_RDWR | O_CLOEXEC);
                struct flock lock { };
                lock.l_type = F_WRLCK;
                lock.l_whence = SEEK_SET;
                ::fcntl(held, F_OFD_SETLK, &lock);
                return std::set<std::string> { locked };
            } },
        SweepCase { "OtherNamesStay",
            [](std::string const& f, int&) {
                std::set<std::string> others = { Writing + "/notes.txt", Writing + "/x-1-0",
                    Writing + "/" + platform::ThisSystemToken() + "-" + std::to_string(DeadWriter) };
                for (auto const& name : others) {
                    WriteFile(f + "/" + name, "another program's");
                    Age(f + "/" + name, 3 * 3600);
                }
                return others;
            } }),
    [](testing::TestParamInfo<SweepCase> const& info) { return info.param.name; });

// A map named like a dead run's temporary is read, never swept.
TEST(Sweep, NeverTakesTheMap)
{
    TempDir dir;
    fs::create_directory(dir / Writing);
    std::string const map = dir / Temporary(platform::ThisSystemToken(), DeadWriter);
    WriteFile(map, MapBytes(6, 6));
    Age(map, 3 * 3600);
    WriteFile(dir / Temporary(platform::ThisSystemToken(), DeadWriter + 1), "half a picture");

    RunResult const r = Render({ "--region=0,0,2,2", "-o", dir / "out.png", map });

    EXPECT_EQ(r.err, "");
    EXPECT_EQ(Listing(dir.path()),
        (std::set<std::string> { Writing + "/", Temporary(platform::ThisSystemToken(), DeadWriter), "out.png" }));
}

// A run followed by strace: LeakSanitizer cannot check a traced process,
// and would end it with an error of its own.
RunOptions UnderStrace()
{
    RunOptions options;
    if (AddressSanitizer)
        options.set_env.push_back("ASAN_OPTIONS=detect_leaks=0");
    return options;
}

// The folders a run lists, as strace -y names them.
std::vector<std::string> FoldersListed(std::vector<std::string> const& args)
{
    TempDir trace;
    std::vector<std::string> argv = { "strace", "-f", "-y", "-qq", "-e", "trace=getdents64,getdents", "-o", trace / "calls" };
    argv.insert(argv.end(), args.begin(), args.end());
    RunResult const r = RunProgram("/usr/bin/strace", argv, UnderStrace());
    EXPECT_EQ(r.exit_code, 0) << r.err;
    std::vector<std::string> folders;
    std::ifstream calls(trace / "calls");
    for (std::string line; std::getline(calls, line);) {
        size_t const open = line.find('<');
        size_t const close = line.find('>', open);
        if (open != std::string::npos && close != std::string::npos)
            folders.push_back(line.substr(open + 1, close - open - 1));
    }
    return folders;
}

// The sweep's cost grows with the temporaries, never with what lies beside
// the output: the output's folder is never listed, whatever it holds.
TEST(Sweep, NeverListsTheOutputsFolder)
{
    if (!fs::exists("/usr/bin/strace"))
        GTEST_SKIP() << "strace is not installed (scripts/install-deps.sh test)";
    TempDir dir;
    WriteFile(dir / "map.map", MapBytes(6, 6));
    for (int i = 0; i < 2000; ++i)
        WriteFile(dir / ("picture" + std::to_string(i) + ".png"), "");
    fs::create_directory(dir / Writing);
    WriteFile(dir / Temporary(platform::ThisSystemToken(), DeadWriter), "half a picture");

    std::vector<std::string> const render
        = FoldersListed({ RENDER_BINARY, "--region=0,0,2,2", "-o", dir / "out.png", dir / "map.map" });
    std::vector<std::string> const tilescribe
        = FoldersListed({ TILESCRIBE_BINARY, "Y", dir / "map.map", dir / "out.bmp", "0", "0", "2", "2" });

    for (auto const& listed : { render, tilescribe })
        EXPECT_EQ(std::count(listed.begin(), listed.end(), dir.path()), 0);
    // The writing folder is what the first run lists, and sweeps.
    EXPECT_NE(std::count(render.begin(), render.end(), dir / Writing), 0);
    EXPECT_FALSE(Exists(dir / Writing));
}

// Another user's writing folder that everyone may write, without the sticky
// bit, would let that user put a file of their own in the place of ours
// before it is renamed: the temporary goes beside the output instead.
TEST(Sweep, NeverWritesInAWritingFolderOthersCouldSwapFilesIn)
{
    if (!fs::exists("/usr/bin/strace"))
        GTEST_SKIP() << "strace is not installed (scripts/install-deps.sh test)";
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's folder needs root";
    TempDir dir;
    WriteFile(dir / "map.map", MapBytes(6, 6));
    fs::create_directory(dir / Writing);
    WriteFile(dir / Writing + "/another program's", "");
    ASSERT_EQ(::chown((dir / Writing).c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod((dir / Writing).c_str(), 0777), 0);

    TempDir trace;
    RunResult const r = RunProgram("/usr/bin/strace",
        { "strace", "-f", "-y", "-qq", "-e", "trace=linkat,openat,renameat,renameat2", "-o", trace / "calls", RENDER_BINARY,
            "--region=0,0,2,2", "-o", dir / "out.png", dir / "map.map" },
        UnderStrace());

    EXPECT_EQ(r.exit_code, 0) << r.err;
    std::string const calls = ReadFile(trace / "calls");
    EXPECT_NE(calls.find("renameat"), std::string::npos);
    EXPECT_EQ(calls.find(Writing + ">, \""), std::string::npos) << calls;
    EXPECT_EQ(Listing(dir.path()), (std::set<std::string> { "map.map", "out.png", Writing + "/", Writing + "/another program's" }));
}

// A file replaced by tilescribe-render: what the new one keeps of it.
struct Replaced {
    std::string name;
    mode_t mode = 0644;
    uid_t owner = 0;
    gid_t group = 0;
    bool with_attribute = false;
};

void PrintTo(Replaced const& c, std::ostream* os)
{
    *os << c.name;
}

class Replacement : public testing::TestWithParam<Replaced> { };

TEST_P(Replacement, KeepsTheOldFilesPermissionsOwnerAndAttributes)
{
    Replaced const& old = GetParam();
    if ((old.owner != 0 || old.group != 0) && ::geteuid() != 0)
        GTEST_SKIP() << "another user's file needs root";
    TempDir dir;
    WriteFile(dir / "map.map", MapBytes(6, 6));
    std::string const out = dir / "out.png";
    WriteFile(out, "an old picture");
    ASSERT_EQ(::chown(out.c_str(), old.owner, old.group), 0);
    ASSERT_EQ(::chmod(out.c_str(), old.mode), 0);
    if (old.with_attribute && ::setxattr(out.c_str(), "user.origin", "survey", 6, 0) != 0)
        GTEST_SKIP() << "this file system takes no user attributes: " << std::strerror(errno);

    RunResult const r = Render({ "--region=0,0,2,2", "-o", out, dir / "map.map" });

    ASSERT_EQ(r.err, "");
    EXPECT_NE(ReadFile(out), "an old picture");
    struct stat st;
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, old.mode);
    EXPECT_EQ(st.st_uid, old.owner);
    EXPECT_EQ(st.st_gid, old.group);
    if (old.with_attribute) {
        char value[16] = {};
        EXPECT_EQ(::getxattr(out.c_str(), "user.origin", value, sizeof value), 6);
        EXPECT_STREQ(value, "survey");
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, Replacement,
    testing::Values(Replaced { "GroupReadable", 0640 }, Replaced { "AnotherUsersPrivateFile", 0600, 65534, 1 },
        Replaced { "WithAnExtendedAttribute", 0600, 0, 0, true }),
    [](testing::TestParamInfo<Replaced> const& info) { return info.param.name; });

// A failure that leaves the old output: the cause as the system gave it,
// and a word that the old file is still there.
struct Refusal {
    std::string name;
    mode_t folder_mode = 0755;
    bool old_output = false;
    bool immutable = false;
    std::string render_message;     // after "tilescribe-render: "
    std::string tilescribe_message; // the first line of tilescribe's
};

void PrintTo(Refusal const& c, std::ostream* os)
{
    *os << c.name;
}

class Refused : public testing::TestWithParam<Refusal> { };

// Sets or clears the immutable flag; false where the file system has none.
bool SetImmutable(std::string const& path, bool on)
{
    int const fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    bool const done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0
        && ::ioctl(fd, FS_IOC_SETFLAGS, &(flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL)) == 0;
    if (fd >= 0)
        ::close(fd);
    return done;
}

TEST_P(Refused, NamesTheCauseAndTheOldFileThatStays)
{
    Refusal const& c = GetParam();
    if (::geteuid() != 0)
        GTEST_SKIP() << "a folder of another user needs root";
    if (std::string const why = CannotRunAsNobody(); !c.immutable && !why.empty())
        GTEST_SKIP() << why;
    TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    WriteFile(dir / "map.map", MapBytes(6, 6));
    fs::create_directory(dir / "shared");
    if (c.old_output) {
        WriteFile(dir / "shared/out.png", "an old picture");
        WriteFile(dir / "shared/out.bmp", "an old picture");
    }
    ::chmod((dir / "shared").c_str(), c.folder_mode);
    if (c.immutable && !(SetImmutable(dir / "shared/out.png", true) && SetImmutable(dir / "shared/out.bmp", true)))
        GTEST_SKIP() << "this file system has no immutable files";
    RunOptions options;
    options.as_nobody = !c.immutable;
    options.cwd = dir.path();

    RunResult const render = Render({ "--region=0,0,2,2", "-o", "shared/out.png", "map.map" }, options);
    RunResult const tilescribe = RunTilescribe({ "Y", "map.map", "shared/out.bmp", "0", "0", "2", "2" }, options);
    if (c.immutable) {
        SetImmutable(dir / "shared/out.png", false);
        SetImmutable(dir / "shared/out.bmp", false);
    }

    EXPECT_EQ(render.exit_code, 5);
    EXPECT_EQ(render.err, "tilescribe-render: " + c.render_message + "\n");
    EXPECT_EQ(tilescribe.err.substr(0, tilescribe.err.find("\n\n")), "tilescribe: " + c.tilescribe_message);
    if (c.old_output) {
        EXPECT_EQ(ReadFile(dir / "shared/out.png"), "an old picture");
        EXPECT_EQ(ReadFile(dir / "shared/out.bmp"), "an old picture");
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, Refused,
    testing::Values(
        Refusal { "FolderSearchableOnly", 0711, false, false, "shared/out.png: cannot create the file: Permission denied",
            "Unable to create file \"shared/out.bmp\": Permission denied." },
        Refusal { "FolderReadableAndSearchableOnly", 0511, false, false, "shared/out.png: cannot create the file: Permission denied",
            "Unable to create file \"shared/out.bmp\": Permission denied." },
        Refusal { "OldOutputInAFolderThatMayNotBeWritten", 0755, true, false,
            "shared/out.png: cannot create the file: Permission denied; the old file is still there",
            "Unable to create file \"shared/out.bmp\": Permission denied.\n"
            "The old file \"shared/out.bmp\" is still there." },
        Refusal { "ImmutableOldOutput", 0755, true, true,
            "shared/out.png: cannot write the file: Operation not permitted; the old file is still there",
            "Unable to write file \"shared/out.bmp\": Operation not permitted.\n"
            "The old file \"shared/out.bmp\" is still there." }),
    [](testing::TestParamInfo<Refusal> const& info) { return info.param.name; });

}
