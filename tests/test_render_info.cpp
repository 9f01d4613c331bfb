// tilescribe-render --info MAP: the map's facts as JSON on standard output,
// in a layout scripts can rely on; read back by Python's json module, an
// independent reader.
#include "tests/support/case_name.h"
#include "tests/support/map_file.h"
#include "tests/support/render_command.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Python's reading of the JSON: each key with its value's type, and the
// values, one per line; or the reader's complaint.
std::string AsPythonReadsIt(std::string const& json_file)
{
    char const* const program = R"(
import json, sys
info = json.load(open(sys.argv[1], encoding="utf-8"))
def walk(path, value):
    kind = type(value).__name__
    if isinstance(value, dict):
        print(path, kind)
        for key in value:
            walk(path + "." + key, value[key])
    elif isinstance(value, list):
        print(path, kind, len(value))
        for i, item in enumerate(value):
            walk(path + "[" + str(i) + "]", item)
    else:
        print(path, kind, json.dumps(value))
walk("", info)
)";
    return RunProgram("/usr/bin/python3", { "python3", "-c", program, json_file }).out;
}

// The keys, their types and their values for a map made for the test:
// what a script may rely on.
TEST(RenderInfo, KeysTypesAndValues)
{
    TempDir dir;
    std::vector<CellSpec> cells(size_t(5) * 4);
    cells[0] = { 7, 1, 3 };
    cells[6] = { 7, 0, 3 };
    cells[19] = { 200, 3, 12 };
    std::string const map = dir / "plan.map";
    WriteFile(map, MapBytes(5, 4, cells));
    auto const run = Render({ "--info", map });
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    WriteFile(dir / "info.json", run.out);
    EXPECT_EQ(AsPythonReadsIt(dir / "info.json"),
        " dict\n"
        ".schema int 1\n"
        ".map str \""
            + map + "\"\n"
                    ".cells dict\n"
                    ".cells.width int 5\n"
                    ".cells.height int 4\n"
                    ".region dict\n"
                    ".region.x0 int 0\n"
                    ".region.y0 int 0\n"
                    ".region.x1 int 3\n"
                    ".region.y1 int 2\n"
                    ".picture dict\n"
                    ".picture.width int 160\n"
                    ".picture.height int 120\n"
                    ".terrains list 3\n"
                    ".terrains[0] dict\n"
                    ".terrains[0].tile int 0\n"
                    ".terrains[0].cells int 17\n"
                    ".terrains[1] dict\n"
                    ".terrains[1].tile int 7\n"
                    ".terrains[1].cells int 2\n"
                    ".terrains[2] dict\n"
                    ".terrains[2].tile int 200\n"
                    ".terrains[2].cells int 1\n"
                    ".objects list 2\n"
                    ".objects[0] dict\n"
                    ".objects[0].object int 3\n"
                    ".objects[0].cells int 2\n"
                    ".objects[1] dict\n"
                    ".objects[1].object int 12\n"
                    ".objects[1].cells int 1\n");

    // The region drawn by default is the one --info states.
    auto const whole = Render({ map, "-o", dir / "whole.png" });
    ASSERT_EQ(whole.exit_code, 0) << whole.err;
    EXPECT_EQ(PictureSize(dir / "whole.png"), "160 x 120");
}

struct Odd {
    std::string what;
    std::string name;      // the map's file name
    std::string read_back; // "map" as Python reads it, as JSON writes it (ASCII)
    int width, height;     // the map's cells
    std::string region;    // "region" as Python prints it
};

void PrintTo(Odd const& o, std::ostream* out) { *out << o.what; }

class InfoOdd : public testing::TestWithParam<Odd> { };

// Names JSON must escape, and maps with no region to draw: always JSON.
TEST_P(InfoOdd, StaysJson)
{
    Odd const& o = GetParam();
    TempDir dir;
    WriteFile(dir / o.name, MapBytes(o.width, o.height));
    RunOptions in_dir;
    in_dir.cwd = dir.path();
    auto const run = Render({ "--info", o.name }, in_dir);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    WriteFile(dir / "info.json", run.out);
    std::string const read = AsPythonReadsIt(dir / "info.json");
    EXPECT_NE(read.find(".map str " + o.read_back + "\n"), std::string::npos) << read;
    EXPECT_NE(read.find(".region " + o.region + "\n"), std::string::npos) << read;
}

INSTANTIATE_TEST_SUITE_P(RenderInfo, InfoOdd,
    testing::Values(
        Odd { "quotes and backslashes", "a \"b\" \\c.map", "\"a \\\"b\\\" \\\\c.map\"", 3, 3, "dict" },
        Odd { "control characters", "line\nbreak\x1b.map", "\"line\\nbreak\\u001b.map\"", 3, 3, "dict" },
        Odd { "UTF-8 and a stray byte", "caf\xc3\xa9-\xff.map", "\"caf\\u00e9-\\ufffd.map\"", 3, 3, "dict" },
        Odd { "too narrow to draw", "narrow.map", "\"narrow.map\"", 2, 9, "NoneType null" }),
    [](testing::TestParamInfo<Odd> const& info) { return CaseName(info.param.what); });

// The map's failures are tilescribe-render's, with their statuses.
TEST(RenderInfo, FailuresAsForAPicture)
{
    TempDir dir;
    WriteFile(dir / "cut.map", MapBytes(10, 10).substr(0, 2000));
    auto const cut = Render({ "--info", dir / "cut.map" });
    EXPECT_EQ(cut.exit_code, 3);
    EXPECT_EQ(cut.out, "");
    EXPECT_EQ(cut.err, "tilescribe-render: " + (dir / "cut.map") + ": ends before its records: a map of 10 x 10 cells takes 2308 bytes, the file holds 2000\n");
    auto const two = Render({ "--info", dir / "cut.map", dir / "cut.map" });
    EXPECT_EQ(two.exit_code, 2);
    EXPECT_EQ(two.err, "tilescribe-render: extra operand '" + (dir / "cut.map") + "': --info takes one map; try 'tilescribe-render --help'\n");
}

}
