// Output that cannot be written: the real program runs in a folder of its own,
// and after each failure the folder holds no output file and no temporary
// file, and standard error names the file and the cause.
#include "tests/support/map_file.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::TempDir;

namespace {

std::string const MapContent = testing_support::MapBytes(3, 3);

// Every entry under the folder, hidden ones included, folders with a slash.
std::set<std::string> Entries(std::string const& folder)
{
    std::set<std::string> out;
    for (auto const& e : fs::recursive_directory_iterator(folder)) {
        std::string name = fs::relative(e.path(), folder).string();
        out.insert(e.is_directory() && !e.is_symlink() ? name + "/" : name);
    }
    return out;
}

// The unexpected-error dialog as standard error shows it.
std::string Dialog(std::string const& message)
{
    return "tilescribe: " + message + ".\n";
}

// Runs the program in `folder` on map.map with the output name as given.
RunResult Draw(std::string const& folder, std::string const& output, RunOptions options = {})
{
    options.cwd = folder;
    return testing_support::RunTilescribe({ "Y", "map.map", output, "0", "0", "1", "1" }, options);
}

struct FaultCase {
    char const* name;
    std::function<void(std::string const& folder)> prepare;
    std::string output;
    std::string message;              // what standard error must contain
    std::set<std::string> left;       // the folder's entries afterwards
    std::string rlimit_shell = {};
};

std::vector<FaultCase> const Cases = {
    { "output folder missing", [](std::string const&) {}, "missing/out.bmp",
        Dialog("Unable to create file \"missing/out.bmp\""), { "map.map" } },
    { "output is a folder", [](std::string const& f) { fs::create_directory(f + "/pictures"); }, "pictures",
        Dialog("Unable to create file \"pictures\""), { "map.map", "pictures/" } },
    { "output is a named pipe", [](std::string const& f) { ::mkfifo((f + "/pipe").c_str(), 0644); }, "pipe",
        Dialog("Unable to create file \"pipe\""), { "map.map", "pipe" } },
    { "file size limit", [](std::string const& f) { testing_support::WriteFile(f + "/out.bmp", "an older picture"); },
        "out.bmp", Dialog("Unable to write file \"out.bmp\": File too large"), { "map.map" }, "ulimit -f 8" },
    { "input map given as output", [](std::string const&) {}, "map.map",
        "Output bitmap file map.map is the input map file", { "map.map" } },
    { "output a second name of the input map", [](std::string const& f) { fs::create_hard_link(f + "/map.map", f + "/same.bmp"); },
        "same.bmp", "Output bitmap file same.bmp is the input map file", { "map.map", "same.bmp" } },
};

}

TEST(OutputFaults, NoOutputNoTemporaryFileAndAClearMessage)
{
    for (FaultCase const& c : Cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        testing_support::WriteFile(dir / "map.map", MapContent);
        c.prepare(dir.path());
        RunOptions options;
        options.rlimit_shell = c.rlimit_shell;
        RunResult const r = Draw(dir.path(), c.output, options);
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(Entries(dir.path()), c.left);
        EXPECT_EQ(testing_support::ReadFile(dir / "map.map"), MapContent) << "the map must survive";
    }
}

TEST(OutputFaults, PipeAndFolderStayWhatTheyWere)
{
    TempDir dir;
    testing_support::WriteFile(dir / "map.map", MapContent);
    ::mkfifo((dir / "pipe").c_str(), 0644);
    fs::create_directory(dir / "pictures");
    Draw(dir.path(), "pipe");
    Draw(dir.path(), "pictures");
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
    EXPECT_TRUE(fs::is_directory(dir / "pictures"));
}

// A folder its user may not write into. Root may write anywhere, so as root
// the program runs as the unprivileged user "nobody" (from a copy it can
// reach); otherwise it runs as the test's own user.
TEST(OutputFaults, FolderNotWritable)
{
    TempDir dir;
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
            | fs::perms::others_read | fs::perms::others_exec);
    testing_support::WriteFile(dir / "map.map", MapContent);
    fs::create_directory(dir / "locked");
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read
            | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    fs::create_directory(dir / "open");
    fs::permissions(dir / "open", fs::perms::all);

    auto draw = [&](std::string const& output) {
        if (::geteuid() != 0)
            return Draw(dir.path(), output);
        fs::create_directories(dir / "bin");
        fs::copy_file(TILESCRIBE_BINARY, dir / "bin/tilescribe", fs::copy_options::overwrite_existing);
        RunOptions options;
        options.cwd = dir.path();
        return testing_support::RunProgram("/usr/bin/setpriv",
            { "setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", dir / "bin/tilescribe", "Y", "map.map",
                output, "0", "0", "1", "1" },
            options);
    };

    RunResult const refused = draw("locked/out.bmp");
    EXPECT_EQ(refused.exit_code, 0);
    EXPECT_NE(refused.err.find(Dialog("Unable to create file \"locked/out.bmp\"")), std::string::npos) << refused.err;
    EXPECT_TRUE(fs::is_empty(dir / "locked"));

    // The same user can write where it may: the refusal came from the folder.
    RunResult const written = draw("open/out.bmp");
    EXPECT_EQ(written.err, "");
    EXPECT_EQ(fs::file_size(dir / "open/out.bmp"), 19254u);
    EXPECT_EQ(Entries(dir / "open"), std::set<std::string> { "out.bmp" });
}
