// tilescribe-render --tiles puts a pyramid in place whole: an earlier one is
// replaced only by a complete one; a run that fails or is killed leaves the
// old one as it was, and the next run sweeps what a killed one left. It
// refuses a target that is a file, the map, holds the map or holds other
// files, with the status and one-line messages of every other output.
#include "tests/support/case_name.h"
#include "tests/support/render_command.h"
#include "tests/support/run_program.h"
#include "tests/support/sanitizers.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

std::string const Writing = ".tilescribe-writing";

// Only the files of a pyramid, and all of them.
std::set<std::string> PyramidListing(TempDir const& dir)
{
    std::set<std::string> files = Listing(dir.path());
    files.erase("map.map");
    return files;
}

RunOptions In(TempDir const& dir)
{
    RunOptions options;
    options.cwd = dir.path();
    // LeakSanitizer cannot check a traced process, and would end it with an
    // error of its own.
    if (AddressSanitizer)
        options.set_env.push_back("ASAN_OPTIONS=detect_leaks=0");
    return options;
}

TEST(TilesReplacement, AnEarlierPyramidGivesWayToACompleteOne)
{
    TempDir dir;
    fs::copy_file(Example("small"), dir / "map.map");
    ASSERT_EQ(Render({ "--no-trees", "--tiles", "web", "map.map" }, In(dir)).err, "");
    EXPECT_TRUE(Exists(dir / "web/terrain/0/0/0.png"));
    std::string const earlier = ReadFile(dir / "web/tiles.json");

    RunResult const again = Render({ "--trees", "--tiles=web", "--format=webp", "map.map" }, In(dir));
    ASSERT_EQ(again.exit_code, 0) << again.err;
    EXPECT_EQ(again.err, "");
    // Nothing of the earlier one stays, and nothing is left beside it.
    for (std::string const& name : Listing(dir.path())) {
        EXPECT_TRUE(name == "map.map" || name.starts_with("web/")) << name;
        EXPECT_FALSE(name.starts_with("web/terrain/") || (name.ends_with(".png") && name.starts_with("web/trees/"))) << name;
    }
    EXPECT_TRUE(Exists(dir / "web/trees/0/0/0.webp"));
    EXPECT_TRUE(Exists(dir / "web/index.html"));
    EXPECT_NE(ReadFile(dir / "web/tiles.json"), earlier);
}

// Names of one folder written in other ways: the pyramid is that folder,
// built beside it, as for its plain name.
class NamedOtherwise : public testing::TestWithParam<std::string> { };

TEST_P(NamedOtherwise, IsTheSameFolder)
{
    TempDir dir;
    fs::copy_file(Example("small"), dir / "map.map");
    fs::create_directory(dir / "sub");
    for (int run = 0; run < 2; ++run) {
        RunResult const r = Render({ "--no-trees", "--tiles", GetParam(), "map.map" }, In(dir));
        ASSERT_EQ(r.exit_code, 0) << r.err;
        EXPECT_TRUE(Exists(dir / "web/index.html"));
        for (std::string const& name : Listing(dir.path()))
            EXPECT_TRUE(name == "map.map" || name == "sub/" || name.starts_with("web/")) << name;
    }
}

// Each case named by the name's characters spelt out, as a slash alone
// would give every case one name.
std::string Spelt(std::string const& name)
{
    std::string spelt;
    for (char c : name)
        spelt += c == '/' ? "_slash_" : c == '.' ? "_dot_"
                                                 : std::string(1, c);
    return CaseName(spelt);
}

INSTANTIATE_TEST_SUITE_P(Names, NamedOtherwise, testing::Values("web/", "web/.", "sub/../web", "./web//"),
    [](testing::TestParamInfo<std::string> const& info) { return Spelt(info.param); });

// A run cut short by strace: a write that fails, or the process killed as
// it creates a file.
struct Cut {
    std::string name;
    std::string injection;
    int status;          // of strace, which ends as the program ends; -1: killed
    std::string message; // the program's, or "" where it was killed
    int opens = 0;       // where set: the injection's when=, counted in files opened after the start
};

// The files the program opens before it does anything: the dynamic loader's
// (a distribution build loads more libraries, and looks for them in more
// places, than the standalone one).
int StartupOpens()
{
    TempDir trace;
    // In the instrumented build LeakSanitizer, which cannot check a traced
    // process, would fail the run as it ends.
    RunOptions untraced_leaks;
    untraced_leaks.set_env = { "ASAN_OPTIONS=detect_leaks=0" };
    RunResult const run = RunProgram("/usr/bin/strace",
        { "strace", "-f", "-qq", "-o", trace / "calls", "-e", "trace=openat", RENDER_BINARY, "--version" }, untraced_leaks);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    std::string const calls = ReadFile(trace / "calls");
    return int(std::count(calls.begin(), calls.end(), '\n'));
}

void PrintTo(Cut const& c, std::ostream* out) { *out << c.name; }

class CutShort : public testing::TestWithParam<Cut> { };

TEST_P(CutShort, LeavesTheOldPyramidAndNothingTheNextRunKeeps)
{
    Cut const& c = GetParam();
    TempDir dir;
    fs::copy_file(Example("medium"), dir / "map.map");
    ASSERT_EQ(Render({ "--no-trees", "--tiles", "web", "map.map" }, In(dir)).err, "");
    std::set<std::string> const old = PyramidListing(dir);
    std::string const old_tile = ReadFile(dir / "web/terrain/3/1/1.png");

    TempDir trace;
    std::string const injection = c.opens ? c.injection + std::to_string(StartupOpens() + c.opens) : c.injection;
    RunResult const cut = RunProgram("/usr/bin/strace",
        { "strace", "-f", "-qq", "-o", trace / "calls", "-e", injection, RENDER_BINARY, "--trees", "--tiles", "web", "map.map" },
        In(dir));
    EXPECT_EQ(cut.exit_code, c.status) << cut.err;
    EXPECT_EQ(cut.signal, c.status == -1 ? SIGKILL : 0);
    if (!c.message.empty()) {
        EXPECT_EQ(cut.err, "tilescribe-render: " + c.message + "\n");
    }
    EXPECT_EQ(ReadFile(dir / "web/terrain/3/1/1.png"), old_tile);
    std::set<std::string> left = PyramidListing(dir);
    if (c.message.empty()) {
        // A killed run leaves its hidden folder, and only that.
        EXPECT_GT(std::erase_if(left, [](std::string const& name) { return name.starts_with(Writing + "/"); }), 0u);
    }
    EXPECT_EQ(left, old);

    // The next run takes what the killed one left.
    RunResult const next = Render({ "--no-trees", "--tiles", "web", "map.map" }, In(dir));
    ASSERT_EQ(next.exit_code, 0) << next.err;
    EXPECT_EQ(PyramidListing(dir), old);
}

INSTANTIATE_TEST_SUITE_P(Runs, CutShort,
    testing::Values(Cut { "a tile that cannot be written", "inject=write:error=ENOSPC:when=40", 5,
                        "web: cannot write the tiles: No space left on device; the old tiles are still there" },
        // The standalone program opens 8 files as it starts: the 60th.
        Cut { "killed while writing tiles", "inject=openat:signal=SIGKILL:when=", -1, "", 52 }),
    [](testing::TestParamInfo<Cut> const& info) { return CaseName(info.param.name); });

struct Refusal {
    std::string name;
    std::function<void(TempDir const&)> lay_out; // what is there before the run
    std::vector<std::string> args;               // the map is map.map, or web/map.map
    int status;
    std::string message;
};

void PrintTo(Refusal const& c, std::ostream* out) { *out << c.name; }

class Refused : public testing::TestWithParam<Refusal> { };

TEST_P(Refused, LeavesEverythingAsItWas)
{
    Refusal const& c = GetParam();
    TempDir dir;
    fs::copy_file(Example("small"), dir / "map.map");
    c.lay_out(dir);
    std::set<std::string> const before = Listing(dir.path());
    std::string const map = ReadFile(dir / "map.map");

    RunResult const run = Render(c.args, In(dir));
    EXPECT_EQ(run.exit_code, c.status);
    EXPECT_EQ(run.err, "tilescribe-render: " + c.message + "\n");
    EXPECT_EQ(Listing(dir.path()), before);
    EXPECT_EQ(ReadFile(dir / "map.map"), map);
}

void Nothing(TempDir const&) { }

INSTANTIATE_TEST_SUITE_P(Targets, Refused,
    testing::Values(
        Refusal { "the folder is a file", [](TempDir const& d) { WriteFile(d / "web", "a file"); },
            { "--tiles", "web", "map.map" }, 5, "web: is a file, not a folder of tiles" },
        Refusal { "the folder is the map", Nothing, { "--tiles", "map.map", "map.map" }, 5, "map.map: is the map file itself" },
        Refusal { "the folder holds the map",
            [](TempDir const& d) {
                fs::create_directory(d / "web");
                fs::copy_file(d / "map.map", d / "web/map.map");
            },
            { "--tiles", "web", "web/map.map" }, 5, "web: holds the map file, which replacing the folder would remove" },
        Refusal { "the folder holds other files",
            [](TempDir const& d) {
                fs::create_directory(d / "web");
                WriteFile(d / "web/notes.txt", "mine");
            },
            { "--tiles", "web", "map.map" }, 5,
            "web: is a folder of other files than tiles; name a new or empty folder, or one an earlier --tiles wrote" },
        Refusal { "the folder's folder is missing", Nothing, { "--tiles", "missing/web", "map.map" }, 5,
            "missing/web: cannot write the tiles: No such file or directory" },
        Refusal { "an output besides", Nothing, { "--tiles", "web", "-o", "a.png", "map.map" }, 2,
            "--tiles writes a folder and takes no --output; try 'tilescribe-render --help'" },
        Refusal { "a thumbnail size", Nothing, { "--tiles", "web", "--fit", "100", "map.map" }, 2,
            "--tiles draws every scale and takes no --minimap, --fit, --size or --scale; try 'tilescribe-render --help'" },
        Refusal { "BMP tiles", Nothing, { "--tiles", "web", "--format", "bmp", "map.map" }, 2,
            "--tiles writes png or webp tiles, not bmp; try 'tilescribe-render --help'" },
        Refusal { "a tile size other than 256 or 512", Nothing, { "--tiles", "web", "--tile-size", "300", "map.map" }, 2,
            "--tile-size: 300 is not 256 or 512; try 'tilescribe-render --help'" }),
    [](testing::TestParamInfo<Refusal> const& info) { return CaseName(info.param.name); });

}
