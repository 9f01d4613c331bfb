// The mini-map: one pixel per cell in the colour of its terrain, saved as a
// BMP whose rows are padded to 4 bytes. The run does not draw it, so the test
// calls the operations itself on a map read from a file.
#include "platform/application.h"
#include "render/map_data.h"
#include "tests/support/map_file.h"
#include "tests/support/program_artwork.h"
#include "tests/support/render_picture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace render_test;
using testing_support::CellSpec;

namespace {

class MiniMap : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        platform::Application.Initialize("tilescribe", platform::MakeStderrFrontend());
        testing_support::ProgramArtwork();
    }
};

}

TEST_F(MiniMap, SixByTwoMapGivesFivePixelsInRowsOfSixteenBytes)
{
    // Cells 0 and 3 share a terrain but not a rotation: one colour.
    // clang-format off
    std::vector<CellSpec> const cells = {
        { 7, 0, 255 }, { 200, 1, 3 }, { 31, 2, 255 }, { 7, 3, 255 }, { 90, 0, 255 }, { 254, 0, 255 },
        { 1, 0, 255 }, { 2, 0, 255 }, { 3, 0, 255 }, { 4, 0, 255 }, { 5, 0, 255 }, { 6, 0, 255 },
    };
    // clang-format on
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "six.map", testing_support::MapBytes(6, 2, cells));
    TMapData map;
    testing_support::DrawWithProgramArtwork(map);
    map.LoadFromFile(dir / "six.map");
    map.RenderMiniMap();
    map.SaveMiniMapBitmap(dir / "mini.bmp");

    Artwork const art;
    Picture want(5, 1);
    for (int x = 0; x < 5; ++x)
        want.Set(x, 0, Artwork::Entry(art.miniMap, cells[size_t(x)].terrain).Pixel(0, 0));
    EXPECT_EQ(want.At(0, 0), want.At(3, 0));
    EXPECT_FALSE(want.At(0, 0) == want.At(1, 0)) << "the colours must tell the cells apart";

    std::string const file = testing_support::ReadFile(dir / "mini.bmp");
    ASSERT_EQ(file.size(), 70u);
    EXPECT_EQ(file.substr(0, 2), "BM");
    EXPECT_EQ(Field(file, 2, 4), 70u);  // file size
    EXPECT_EQ(Field(file, 18, 4), 5u);  // width
    EXPECT_EQ(Field(file, 22, 4), 1u);  // height
    EXPECT_EQ(Field(file, 34, 4), 16u); // one row of 15 pixel bytes and 1 padding byte
    for (int x = 0; x < 5; ++x) {
        Color const c = want.At(x, 0);
        EXPECT_EQ(file.substr(54 + 3 * size_t(x), 3), std::string({ char(c.b), char(c.g), char(c.r) })) << "pixel " << x;
    }
    EXPECT_EQ(file[69], '\0') << "padding";
    EXPECT_EQ(FirstDifference(DecodeWithImageMagick(dir / "mini.bmp"), want), "");
}

TEST_F(MiniMap, SizeLeavesOutTheLastColumnAndRow)
{
    // clang-format off
    struct { int mapWidth, mapHeight, width, height; } const cases[] = {
        { 3, 2, 2, 1 },
        { 3, 5, 2, 4 },
        { 220, 220, 219, 219 },
        { 1, 3, 1, 2 }, // no column: saved one pixel wide
    };
    // clang-format on
    for (auto const& c : cases) {
        SCOPED_TRACE(std::to_string(c.mapWidth) + " x " + std::to_string(c.mapHeight));
        testing_support::TempDir dir;
        testing_support::WriteFile(dir / "m.map", testing_support::MapBytes(c.mapWidth, c.mapHeight));
        TMapData map;
        testing_support::DrawWithProgramArtwork(map);
        map.LoadFromFile(dir / "m.map");
        map.RenderMiniMap();
        map.SaveMiniMapBitmap(dir / "mini.bmp");
        std::string const file = testing_support::ReadFile(dir / "mini.bmp");
        ASSERT_GE(file.size(), 54u);
        EXPECT_EQ(int(Field(file, 18, 4)), c.width);
        EXPECT_EQ(int(Field(file, 22, 4)), c.height);
        size_t const row = (size_t(c.width) * 3 + 3) / 4 * 4;
        EXPECT_EQ(file.size(), 54 + row * size_t(c.height));
    }
}
