// tilescribe-render's memory, run as scripts run it: every output, whatever
// its shape, stays within 64 MiB of resident memory (the kernel's own count
// of the run's peak).
#include "tests/support/run_program.h"
#include "tests/support/sanitizers.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

std::string Example(std::string const& name) { return std::string(SOURCE_DIR) + "/examples/" + name + ".map"; }

RunResult Render(std::vector<std::string> args, RunOptions const& options = {})
{
    args.insert(args.begin(), RENDER_BINARY);
    return RunProgram(RENDER_BINARY, args, options);
}

constexpr long MemoryBoundKib = 64 * 1024;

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

}
