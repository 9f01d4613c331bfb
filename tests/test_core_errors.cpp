// The core's failures as values: the map reader and the region description
// raise typed errors that carry their cause (the system's code, the
// rectangle and the map's size), and show nothing themselves.
#include "assets/artwork.h"
#include "map/map_error.h"
#include "map/map_reader.h"
#include "platform/errors.h"
#include "render/region_description.h"
#include "tests/support/case_name.h"
#include "tests/support/map_file.h"
#include "tests/support/program_artwork.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

using namespace testing_support;
using Kind = map::MapError::Kind;

namespace {

// One path that ReadMap must refuse, with the error it must raise for it.
struct MapErrorCase {
    std::string name;
    std::string path; // inside the test's folder, which holds map.map and folder/
    Kind kind;
    // The errno value. The test also passes it to strerror to build the expected message, so it
    // has to be the exact code and not just any failure.
    int error_number;
};

// Kind is coarser than the errno value: ENOENT and ENOTDIR both count as Missing. In
// "map.map/x.map" the first part is a regular file, so the system answers ENOTDIR, yet to the
// caller the map is simply not there.
MapErrorCase const MapErrorCases[] = {
    { "missing file", "none.map", Kind::Missing, ENOENT },
    { "missing folder on the path", "no/such.map", Kind::Missing, ENOENT },
    { "a file taken for a folder", "map.map/x.map", Kind::Missing, ENOTDIR },
    { "a folder", "folder", Kind::Folder, EISDIR },
};

class MapErrors : public testing::TestWithParam<MapErrorCase> { };

TEST_P(MapErrors, CarryTheKindAndTheSystemsCodeAndShowNothing)
{
    MapErrorCase const& c = GetParam();
    TempDir dir;
    WriteFile(dir / "map.map", MapBytes(6, 6));
    std::filesystem::create_directory(dir / "folder");
    std::string const name = dir / c.path;

    map::Map map;
    // The capture stays open until GetCapturedStderr below. A missing error is therefore reported
    // with ADD_FAILURE, which carries on, and not with FAIL, which would return and leave the
    // capture running into the next test.
    testing::internal::CaptureStderr();
    try {
        map::ReadMap(map, name);
        ADD_FAILURE() << "no error raised";
    } catch (map::MapError const& e) {
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.error_number, c.error_number);
        EXPECT_EQ(e.name, name);
        EXPECT_EQ(std::string(e.what()), "Unable to open file \"" + name + "\": " + std::strerror(c.error_number));
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // A failed read leaves the fresh map empty, so a caller that goes on after the error sees a
    // size of 0 x 0.
    EXPECT_EQ(map.MapWidth, 0);
    EXPECT_EQ(map.MapHeight, 0);
}

// GoogleTest accepts only letters, digits and underscores in a parameter's name, so the spaced
// case names go through CaseName first.
INSTANTIATE_TEST_SUITE_P(Reader, MapErrors, testing::ValuesIn(MapErrorCases),
    [](testing::TestParamInfo<MapErrorCase> const& info) { return CaseName(info.param.name); });

TEST(MapErrors, AnEmptyNameIsMissing)
{
    map::Map map;
    try {
        map::ReadMap(map, "");
        ADD_FAILURE() << "no error raised";
    } catch (map::MapError const& e) {
        EXPECT_EQ(e.kind, Kind::Missing);
        EXPECT_EQ(e.error_number, ENOENT);
    }
}

TEST(MapErrors, AHeaderTheGridCannotHoldIsNotAMap)
{
    TempDir dir;
    // The file exists and opens; it is the width of 221 in its header that is refused. No system
    // call failed, hence the error number 0 below.
    WriteFile(dir / "big.map", MapBytes(221, 5));
    map::Map map;
    try {
        map::ReadMap(map, dir / "big.map");
        ADD_FAILURE() << "no error raised";
    } catch (map::MapError const& e) {
        EXPECT_EQ(e.kind, Kind::NotAMap);
        EXPECT_EQ(e.error_number, 0);
        EXPECT_EQ(e.name, dir / "big.map");
    }
}

struct RegionCase {
    std::string name;
    int map_width, map_height;
    render::Rectangle cells;
};

// Both ends are inclusive and the map's last column and row are not drawn, so on a 6 x 6 map an
// end of 4 is the largest allowed and 5 is refused. Each start must also be less than its end,
// which rules out "one column" (2 to 2). On a 2 x 2 map the largest end is 0, which no start from
// 0 upwards is below.
RegionCase const RegionCases[] = {
    { "past the last drawn column", 6, 6, { 0, 0, 5, 4 } },
    { "past the last drawn row", 6, 6, { 0, 0, 4, 5 } },
    { "negative start", 6, 6, { -1, 0, 3, 3 } },
    { "one column", 6, 6, { 2, 0, 2, 3 } },
    { "corners swapped", 6, 6, { 0, 3, 4, 1 } },
    { "map too small for any region", 2, 2, { 0, 0, 1, 1 } },
    { "empty map", 0, 0, { 0, 0, 1, 1 } },
};

class RegionErrors : public testing::TestWithParam<RegionCase> { };

TEST_P(RegionErrors, CarryTheRectangleAndTheMapsSizeAndShowNothing)
{
    RegionCase const& c = GetParam();
    map::Map map;
    // The sizes are set by hand, so no map file is needed and even a 0 x 0 map can be tried.
    map.MapWidth = c.map_width;
    map.MapHeight = c.map_height;
    map::InitObjectSprites(map);

    testing::internal::CaptureStderr();
    try {
        render::DescribeRegion(map, ProgramArtwork(), c.cells, true);
        ADD_FAILURE() << "no error raised";
    } catch (render::RegionOutOfRange const& e) {
        EXPECT_EQ(e.cells.StartX, c.cells.StartX);
        EXPECT_EQ(e.cells.StartY, c.cells.StartY);
        EXPECT_EQ(e.cells.EndX, c.cells.EndX);
        EXPECT_EQ(e.cells.EndY, c.cells.EndY);
        EXPECT_EQ(e.map_width, c.map_width);
        EXPECT_EQ(e.map_height, c.map_height);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The predicate must agree with the exception: whatever DescribeRegion refuses, RegionInRange
    // has to call out of range.
    EXPECT_FALSE(render::RegionInRange(map, c.cells));
}

INSTANTIATE_TEST_SUITE_P(Description, RegionErrors, testing::ValuesIn(RegionCases),
    [](testing::TestParamInfo<RegionCase> const& info) { return CaseName(info.param.name); });

TEST(RegionErrors, TheLargestRegionOfAMapIsDescribed)
{
    map::Map map;
    map.MapWidth = 6;
    map.MapHeight = 5;
    // On a 6 x 5 map the ends may reach 4 and 3. Both ends count, at 40 pixels a cell: (4 - 0 + 1)
    // * 40 = 200 wide and (3 - 0 + 1) * 40 = 160 high.
    render::RegionPicture const p = render::DescribeRegion(map, ProgramArtwork(), { 0, 0, 4, 3 }, false);
    EXPECT_EQ(p.Width, 200);
    EXPECT_EQ(p.Height, 160);
    EXPECT_FALSE(p.ShowTrees);
}

}
