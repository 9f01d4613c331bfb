// tilescribe-render's memory and threads, run as scripts run it: every
// output, whatever its shape, stays within 64 MiB of resident memory (the
// kernel's own count of the run's peak); where no second thread can be
// started the picture is still written, the same pixels; where memory runs
// out, the message names the file and no file is left.
#include "tests/support/render_command.h"
#include "tests/support/render_picture.h"
#include "tests/support/run_program.h"
#include "tests/support/sanitizers.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace testing_support;
using render_test::DecodeWithImageMagick;
using render_test::FirstDifference;

namespace {

constexpr long MemoryBoundKib = 64L * 1024;

struct Shape {
    char const* name;
    std::vector<std::string> options; // of the full map, besides -o
    char const* format;
};

void PrintTo(Shape const& s, std::ostream* out) { *out << s.name; }

class EveryShape : public testing::TestWithParam<Shape> { };

// The full map is 8760 pixels square. A thumbnail one pixel high takes all
// its 8760 rows into each of its own; one pixel wide, all its columns.
TEST_P(EveryShape, StaysWithin64MiB)
{
    if (AddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer's own memory would be measured";
    Shape const& s = GetParam();
    TempDir dir;
    std::vector<std::string> args = s.options;
    args.insert(args.end(), { Example("full"), "-o", dir / (std::string("picture.") + s.format) });
    RunResult const run = Render(args);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_LT(run.max_resident_kib, MemoryBoundKib) << "peak resident memory in KiB";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(RenderMemory, EveryShape, testing::Values(
    Shape { "one_row_png",          { "--size", "8760x1" },  "png" },
    Shape { "one_row_bmp",          { "--size", "8760x1" },  "bmp" },
    Shape { "one_row_webp",         { "--size", "8760x1" },  "webp" },
    Shape { "one_column_png",       { "--size", "1x8760" },  "png" },
    Shape { "one_column_webp",      { "--size", "1x8760" },  "webp" },
    Shape { "two_rows_png",         { "--size", "8760x2" },  "png" },
    Shape { "two_rows_bmp",         { "--size", "8760x2" },  "bmp" },
    Shape { "two_columns_png",      { "--size", "2x8760" },  "png" },
    Shape { "thirty_seven_rows_png",{ "--size", "8760x37" }, "png" },
    Shape { "half_width_one_row_png", { "--size", "4380x1" }, "png" },
    Shape { "fit_8000_png",         { "--fit", "8000" },     "png" },
    Shape { "fit_8000_bmp",         { "--fit", "8000" },     "bmp" },
    Shape { "fit_320_webp",         { "--fit", "320" },      "webp" },
    Shape { "full_size_png",        {},                      "png" },
    Shape { "full_size_bmp",        {},                      "bmp" },
    Shape { "minimap_png",          { "--minimap" },         "png" },
    Shape { "minimap_webp",         { "--minimap" },         "webp" }),
    [](testing::TestParamInfo<Shape> const& info) { return std::string(info.param.name); });
// clang-format on

struct Limit {
    char const* name;
    std::string shell; // run before the program, in its own shell
    bool as_nobody;    // root is not held to a limit on processes
};

struct OneThreadCase {
    Limit limit;
    char const* picture;
    std::vector<std::string> args; // besides -o
};

void PrintTo(OneThreadCase const& c, std::ostream* out) { *out << c.limit.name << " " << c.picture; }

class OneThread : public testing::TestWithParam<OneThreadCase> { };

// A thumbnail is deflated as one stream by a second thread, a larger
// picture a stretch at a time by several: where none can be started, the
// drawing thread deflates, and the picture holds the same pixels.
TEST_P(OneThread, WritesTheSamePixels)
{
    OneThreadCase const& c = GetParam();
    if (AddressSanitizer && c.limit.shell.find("ulimit -v") != std::string::npos)
        GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
    if (std::string const why = c.limit.as_nobody ? CannotRunAsNobody() : ""; !why.empty())
        GTEST_SKIP() << why;
    TempDir dir;
    ::chmod(dir.path().c_str(), 0777); // nobody writes here
    std::vector<std::string> args = c.args;
    args.insert(args.end(), { "-o", dir / "free.png" });
    RunResult const free = Render(args);
    ASSERT_EQ(free.exit_code, 0) << free.err;

    RunOptions limited;
    limited.rlimit_shell = c.limit.shell;
    limited.as_nobody = c.limit.as_nobody;
    // LeakSanitizer's check at exit starts a thread of its own, which the
    // limit refuses; leaks are not what this case is about.
    if (AddressSanitizer)
        limited.set_env.push_back("ASAN_OPTIONS=detect_leaks=0");
    args.back() = dir / "limited.png";
    RunResult const run = Render(args, limited);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err + run.out, "");
    EXPECT_EQ(FirstDifference(DecodeWithImageMagick(dir / "limited.png", "png"), DecodeWithImageMagick(dir / "free.png", "png")), "");
}

// A process of its own is all the user may have; or the address space,
// 128 MiB, leaves room for the run (it needs about 30 MB) but not for the
// stack a new thread takes, as large as the stack's limit, here 256 MiB.
Limit const Processes { "one_process", "prlimit --nproc=1 --pid $$", true };
Limit const AddressSpace { "small_address_space", "ulimit -s 262144; ulimit -v 131072", false };

// clang-format off
INSTANTIATE_TEST_SUITE_P(RenderMemory, OneThread, testing::Values(
    OneThreadCase { Processes,    "thumbnail",         { "--fit", "320", Example("full") } },
    OneThreadCase { Processes,    "several_stretches", { Example("medium") } },
    OneThreadCase { AddressSpace, "thumbnail",         { "--fit", "320", Example("full") } },
    OneThreadCase { AddressSpace, "several_stretches", { Example("medium") } }),
    [](testing::TestParamInfo<OneThreadCase> const& info) {
        return std::string(info.param.limit.name) + "_" + info.param.picture;
    });
// clang-format on

// WebP holds the whole picture, 1.3 GB for the full map: with 400 MB it runs
// out, and says so of the file it was writing.
TEST(RenderMemory, RunningOutNamesTheFileAndLeavesNone)
{
    if (AddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
    TempDir dir;
    RunOptions little_memory;
    little_memory.rlimit_shell = "ulimit -v 400000";
    std::string const out = dir / "big.webp";
    RunResult const run = Render({ Example("full"), "-o", out }, little_memory);
    EXPECT_EQ(run.exit_code, 1) << run.err;
    EXPECT_EQ(run.err, "tilescribe-render: " + out + ": out of memory\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Listing(dir.path()), std::set<std::string> {});
}

}
