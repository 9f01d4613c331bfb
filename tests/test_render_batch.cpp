// tilescribe-render with many maps in one run: each map's picture is the one
// a run of its own gives, each outcome one line on standard error, the
// status the highest of the failures, nothing left for a failed map; two
// maps are never given one output; a progress line only on a terminal.
#include "tests/support/case_name.h"
#include "tests/support/map_file.h"
#include "tests/support/render_command.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <pty.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testing_support;

namespace {

// The lines of a text, sorted: workers finish in any order.
std::vector<std::string> SortedLines(std::string const& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Three maps in the scratch folder, two in maps/ and one in maps/more/.
struct Maps {
    TempDir dir;
    Maps()
    {
        ::mkdir((dir / "maps").c_str(), 0755);
        ::mkdir((dir / "maps/more").c_str(), 0755);
        ::mkdir((dir / "out").c_str(), 0755);
        WriteFile(dir / "maps/small.map", ReadFile(Example("small")));
        WriteFile(dir / "maps/ten.v2.map", MapBytes(10, 10));
        WriteFile(dir / "maps/more/medium.map", ReadFile(Example("medium")));
    }
};

struct Batch {
    std::string what;
    std::vector<std::string> options; // what each map's picture is
    std::vector<std::string> naming;  // where the pictures go, how many at once
    std::vector<std::string> outputs; // each map's picture, in the maps' order
};

void PrintTo(Batch const& b, std::ostream* out) { *out << b.what; }

std::vector<std::string> const MapNames = { "maps/small.map", "maps/ten.v2.map", "maps/more/medium.map" };

class ManyMaps : public testing::TestWithParam<Batch> { };

// Every picture holds the bytes a run of its own map writes.
TEST_P(ManyMaps, EachPictureIsItsOwnRunsPicture)
{
    Batch const& b = GetParam();
    Maps m;
    RunOptions in_dir;
    in_dir.cwd = m.dir.path();
    auto args = b.options;
    args.insert(args.end(), b.naming.begin(), b.naming.end());
    args.insert(args.end(), MapNames.begin(), MapNames.end());
    auto const run = Render(args, in_dir);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "");
    std::string expected_err;
    for (size_t i = 0; i < MapNames.size(); ++i)
        expected_err += "tilescribe-render: " + MapNames[i] + ": written to " + b.outputs[i] + "\n";
    EXPECT_EQ(SortedLines(run.err), SortedLines(expected_err));
    TempDir alone;
    for (size_t i = 0; i < MapNames.size(); ++i) {
        std::string const extension = b.outputs[i].substr(b.outputs[i].rfind('.'));
        std::string const single = alone / ("single" + std::to_string(i) + extension);
        auto one = b.options;
        one.insert(one.end(), { m.dir / MapNames[i], "-o", single });
        ASSERT_EQ(Render(one).exit_code, 0);
        EXPECT_TRUE(ReadFile(m.dir / b.outputs[i]) == ReadFile(single)) << b.outputs[i];
    }
}

INSTANTIATE_TEST_SUITE_P(RenderBatch, ManyMaps,
    testing::Values(
        Batch { "name pattern", { "--fit", "64" }, { "-o", "out/%n.png" }, { "out/small.png", "out/ten.v2.png", "out/medium.png" } },
        Batch { "folder and full name", { "--no-trees" }, { "-j", "1", "-o", "%d/%f-%%.bmp" },
            { "maps/small.map-%.bmp", "maps/ten.v2.map-%.bmp", "maps/more/medium.map-%.bmp" } },
        Batch { "output folder", { "--region", "1,1,5,4", "--format", "webp" }, { "--jobs=3", "--output-dir", "out" },
            { "out/small.webp", "out/ten.v2.webp", "out/medium.webp" } },
        Batch { "pattern in the output folder", { "--size", "0x20x$10" }, { "--output-dir=out/", "-o", "%n.bmp" },
            { "out/small.bmp", "out/ten.v2.bmp", "out/medium.bmp" } },
        Batch { "beside each map", { "--minimap" }, { "--keep-going" }, { "maps/small.png", "maps/ten.v2.png", "maps/more/medium.png" } }),
    [](testing::TestParamInfo<Batch> const& info) { return CaseName(info.param.what); });

// A map that fails stops no other: its line says why, nothing is left for
// it, and the status is the highest of the failures.
TEST(RenderBatch, FailuresReportedAndTheOthersWritten)
{
    Maps m;
    WriteFile(m.dir / "maps/cut.map", MapBytes(10, 10).substr(0, 2000));
    RunOptions in_dir;
    in_dir.cwd = m.dir.path();
    auto const run = Render({ "-j", "2", "--region", "0,0,7,7", "-o", "out/%n.png", "maps/small.map", "maps/none.map", "maps/cut.map", "maps/ten.v2.map", "maps/more/medium.map" }, in_dir);
    EXPECT_EQ(run.exit_code, 3) << run.err;
    EXPECT_EQ(SortedLines(run.err), SortedLines("tilescribe-render: maps/small.map: written to out/small.png\n"
                                                "tilescribe-render: maps/none.map: No such file or directory\n"
                                                "tilescribe-render: maps/cut.map: ends before its records: a map of 10 x 10 cells takes 2308 bytes, the file holds 2000\n"
                                                "tilescribe-render: maps/ten.v2.map: written to out/ten.v2.png\n"
                                                "tilescribe-render: maps/more/medium.map: written to out/medium.png\n"));
    EXPECT_EQ(Listing(m.dir / "out"), (std::set<std::string> { "medium.png", "small.png", "ten.v2.png" }));

    // A region the small map lacks: status 4 outranks 3.
    auto const worse = Render({ "--region", "0,0,30,30", "-o", "out/%n.bmp", "maps/none.map", "maps/small.map" }, in_dir);
    EXPECT_EQ(worse.exit_code, 4) << worse.err;
    EXPECT_EQ(Listing(m.dir / "out"), (std::set<std::string> { "medium.png", "small.png", "ten.v2.png" }));
}

struct Refusal {
    std::string what;
    std::vector<std::string> args;
    std::string message;
};

void PrintTo(Refusal const& r, std::ostream* out) { *out << r.what; }

class BatchRefusal : public testing::TestWithParam<Refusal> { };

// Refused before any map is drawn: status 2, one line, nothing written.
TEST_P(BatchRefusal, IsAUsageError)
{
    Refusal const& r = GetParam();
    Maps m;
    RunOptions in_dir;
    in_dir.cwd = m.dir.path();
    auto const before = Listing(m.dir.path());
    auto const run = Render(r.args, in_dir);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err, "tilescribe-render: " + r.message + "; try 'tilescribe-render --help'\n");
    EXPECT_EQ(Listing(m.dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(RenderBatch, BatchRefusal,
    testing::Values(
        Refusal { "one file for several maps", { "-o", "out/all.png", "maps/small.map", "maps/ten.v2.map" },
            "-o out/all.png names one file for 2 maps: give a pattern (%n, %f, %d) or --output-dir" },
        Refusal { "a pattern giving two maps one file", { "-o", "out/%n.png", "maps/small.map", "maps/more/../small.map" },
            "maps 'maps/small.map' and 'maps/more/../small.map' would both be written to 'out/small.png'" },
        Refusal { "one map twice", { "maps/small.map", "maps/./small.map" },
            "maps 'maps/small.map' and 'maps/./small.map' would both be written to 'maps/./small.png'" },
        Refusal { "standard output for several maps", { "-o", "-", "maps/small.map", "maps/ten.v2.map" },
            "-o -: standard output takes the picture of one map, not of 2" },
        Refusal { "standard input among maps", { "maps/small.map", "-" },
            "standard input cannot be one of several maps, nor take an output pattern" },
        Refusal { "a pattern without a format", { "-o", "out/%n", "maps/small.map", "maps/ten.v2.map" },
            "cannot tell the picture format from the name 'out/small': give --format, or end it in .bmp, .png or .webp" },
        Refusal { "no jobs", { "-j", "0", "maps/small.map" }, "--jobs: 0 is not a number of maps from 1 to 64" }),
    [](testing::TestParamInfo<Refusal> const& info) { return CaseName(info.param.what); });

// Runs the program with standard error (and output) on a pseudo-terminal
// and returns what the terminal showed and the exit status.
std::pair<std::string, int> OnTerminal(std::vector<std::string> const& args, std::string const& cwd)
{
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    argv.reserve(copy.size() + 1);
    for (std::string& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int master = -1;
    pid_t const child = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (child == 0) {
        if (::chdir(cwd.c_str()) != 0)
            ::_exit(126);
        ::unsetenv("DISPLAY");
        ::execv(RENDER_BINARY, argv.data());
        ::_exit(127);
    }
    std::string shown;
    char buffer[4096];
    for (;;) {
        ssize_t const n = ::read(master, buffer, sizeof buffer);
        if (n <= 0)
            break; // EIO once the child has closed its side
        shown.append(buffer, size_t(n));
    }
    ::close(master);
    int status = 0;
    ::waitpid(child, &status, 0);
    return { shown, WIFEXITED(status) ? WEXITSTATUS(status) : -1 };
}

// On a terminal a progress line (maps done of all, rate, time left) is
// redrawn below the maps' lines and cleared at the end; standard error not a
// terminal gets none (the cases above see only the maps' lines).
TEST(RenderBatch, ProgressLineOnlyOnATerminal)
{
    Maps m;
    auto const [shown, status] = OnTerminal({ RENDER_BINARY, "-j", "1", "--fit", "32", "--output-dir", "out", "maps/small.map", "maps/ten.v2.map" }, m.dir.path());
    EXPECT_EQ(status, 0) << shown;
    EXPECT_NE(shown.find("\r\033[K0/2 maps"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\r\033[Ktilescribe-render: maps/small.map: written to out/small.png\r\n1/2 maps, "), std::string::npos) << shown;
    EXPECT_NE(shown.find(" maps/s, "), std::string::npos) << shown;
    EXPECT_NE(shown.find("2/2 maps, "), std::string::npos) << shown;
    EXPECT_TRUE(shown.ends_with(" left\r\033[K")) << shown;
}

// gzip's rule: a picture's bytes are never sent to a terminal.
TEST(RenderBatch, NoPictureToATerminal)
{
    Maps m;
    auto const [shown, status] = OnTerminal({ RENDER_BINARY, "-o", "-", "maps/small.map" }, m.dir.path());
    EXPECT_EQ(status, 2);
    EXPECT_EQ(shown, "tilescribe-render: standard output is a terminal: will not write a picture there; redirect it or give -o FILE; try 'tilescribe-render --help'\r\n");
}

}
