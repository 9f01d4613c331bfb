// The map generator: its maps are complete files whose neighbouring tiles
// agree at their shared corners, whose objects all show a sprite and stand
// on land, and which come out the same for the same seed.
#include "render/map_data.h"
#include "tests/support/example_maps.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tools/common/tile_catalogue.h"

#include <gtest/gtest.h>

#include <memory>

using namespace testing_support;
using tiles::Terrain;

namespace {

// MAPGEN_BINARY serves both as the file to run and as argv[0], so callers list only what a user
// would type. An empty list runs the program with no arguments at all.
RunResult RunMapgen(std::vector<std::string> const& args)
{
    std::vector<std::string> argv = { MAPGEN_BINARY };
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(MAPGEN_BINARY, argv);
}

// The file name comes from the seed alone, so a second call with the same seed and folder writes
// to the same path. A failed run is recorded without ending the test, and the file is still read.
std::string Generate(TempDir const& dir, std::string const& seed, int width, int height)
{
    std::string const path = dir / ("map-" + seed + ".map");
    auto const run = RunMapgen({ seed, std::to_string(width), std::to_string(height), path });
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return ReadFile(path);
}

tiles::TileCatalogue const& Catalogue()
{
    // A function-local static is read once, on first use, and lives until the program ends, so the
    // references handed out stay valid across tests.
    static auto const catalogue = tiles::ReadTileCatalogue(tiles::DefaultCataloguePath());
    return catalogue;
}

// The terrain at the corners of a cell as its tile and rotation show them.
tiles::Corners CornersOf(FileCell const& cell)
{
    return tiles::CornersAt(Catalogue().entries[size_t(cell.terrain)].corners, cell.rotation);
}

// One wet corner is enough: a shore tile with three dry corners still counts as wet.
bool IsWet(tiles::Corners const& c)
{
    for (Terrain t : c)
        if (t == Terrain::Water || t == Terrain::Lava)
            return true;
    return false;
}

// The seed stays text because it goes to the command line as it is. The last one below,
// 18446744073709551615, is 2^64 - 1 and would not fit an int. The sides run from 2 to 220, the
// outermost sizes accepted, since 1 and 221 are among the bad arguments further down.
struct Size {
    std::string seed;
    int width, height;
};

// clang-format off
Size const Sizes[] = {
    { "1", 2, 2 }, { "4", 24, 24 }, { "11", 60, 35 }, { "99", 96, 96 }, { "18446744073709551615", 220, 220 },
};
// clang-format on

TEST(Mapgen, MapsAreCompleteTiledAndFurnished)
{
    auto sprites = std::make_unique<TMapData>();
    // Until this call the sprite table holds zeros, and the check against image 255 below would
    // then pass for every object.
    sprites->InitObjectSprites();
    TempDir dir;
    for (auto const& size : Sizes) {
        SCOPED_TRACE(size.seed + " " + std::to_string(size.width) + "x" + std::to_string(size.height));
        std::string const bytes = Generate(dir, size.seed, size.width, size.height);
        // The file is an 8-byte header and 23 bytes for each cell, so a 2 by 2 map takes 8 + 4 *
        // 23 = 100 bytes. This must hold before the loops below index into the bytes.
        ASSERT_EQ(bytes.size(), 8 + 23 * size_t(size.width * size.height));
        // Each side is a four-byte number with its lowest byte first. No size here exceeds 220, so
        // the upper three bytes are zero.
        EXPECT_EQ(bytes.substr(0, 8), std::string({ char(size.width), 0, 0, 0, char(size.height), 0, 0, 0 }));
        for (size_t at = 8; at < bytes.size(); ++at) {
            // Taking off the header makes the remainder the position within a record: byte 31
            // gives 23 % 23 = 0, the start of record 1.
            size_t const field = (at - 8) % 23; // bytes 0, 3 and 5 are used
            if (field != 0 && field != 3 && field != 5) {
                ASSERT_EQ(bytes[at], '\0') << "unused byte " << field << " of record " << (at - 8) / 23;
            }
        }
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                FileCell const cell = CellOf(bytes, size.width, x, y);
                ASSERT_TRUE(Catalogue().entries[size_t(cell.terrain)].IsTerrain()) << x << "," << y;
                ASSERT_LT(cell.rotation, 4);
                auto const c = CornersOf(cell);
                // Looking only right and down covers each shared edge once, as the left and upper
                // edges were compared from the earlier cells. Cells that touch only diagonally
                // agree too, through the neighbour between them.
                if (x + 1 < size.width) {
                    auto const right = CornersOf(CellOf(bytes, size.width, x + 1, y));
                    EXPECT_TRUE(c[tiles::NE] == right[tiles::NW] && c[tiles::SE] == right[tiles::SW]) << x << "," << y;
                }
                if (y + 1 < size.height) {
                    auto const below = CornersOf(CellOf(bytes, size.width, x, y + 1));
                    EXPECT_TRUE(c[tiles::SW] == below[tiles::NW] && c[tiles::SE] == below[tiles::NE]) << x << "," << y;
                }
                // 255 marks a cell without an object, and it must be skipped before the number is
                // used as an index into the sprite table.
                if (cell.object == 255)
                    continue;
                EXPECT_NE(sprites->ObjectSprites[cell.object].ImageIndex, 255) << "object " << cell.object << " shows nothing";
                // The block of up to 3 by 3 cells includes the object's own cell and is cut off at
                // the map's edges: at x = 0 it covers columns 0 and 1.
                for (int ny = std::max(0, y - 1); ny <= std::min(size.height - 1, y + 1); ++ny)
                    for (int nx = std::max(0, x - 1); nx <= std::min(size.width - 1, x + 1); ++nx)
                        EXPECT_FALSE(IsWet(CornersOf(CellOf(bytes, size.width, nx, ny))))
                            << "object " << cell.object << " at " << x << "," << y << " beside water or lava";
            }
    }
}

// A picture never meets itself to the left or above where the corners
// allow another: a straight shore made of one picture would show the grid.
TEST(Mapgen, NeighboursShowDifferentPicturesWhereAnotherFits)
{
    // Several tile numbers can show one picture, so tiles are compared by the number that same_as
    // names, or by their own when it is negative.
    auto picture = [](int tile) {
        int const same_as = Catalogue().entries[size_t(tile)].same_as;
        return same_as >= 0 ? same_as : tile;
    };
    TempDir dir;
    for (auto const& size : Sizes) {
        SCOPED_TRACE(size.seed);
        std::string const bytes = Generate(dir, size.seed, size.width, size.height);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                FileCell const cell = CellOf(bytes, size.width, x, y);
                // -1 stands for the missing neighbour at the map's edge. No picture has that
                // number, so it rules nothing out.
                int const left = x > 0 ? picture(CellOf(bytes, size.width, x - 1, y).terrain) : -1;
                int const above = y > 0 ? picture(CellOf(bytes, size.width, x, y - 1).terrain) : -1;
                // One candidate must differ from both neighbours at once. With 5 on the left and 7
                // above, candidates 5 and 7 leave a repeat unavoidable and nothing is checked;
                // adding a 9 makes both checks apply.
                bool another_fits = false;
                for (auto const& p : Catalogue().Find(CornersOf(cell)))
                    another_fits = another_fits || (picture(p.tile) != left && picture(p.tile) != above);
                if (another_fits) {
                    EXPECT_NE(picture(cell.terrain), left) << x << "," << y;
                    EXPECT_NE(picture(cell.terrain), above) << x << "," << y;
                }
            }
    }
}

TEST(Mapgen, SameSeedSameBytesOtherSeedOtherMap)
{
    TempDir one, two;
    std::string const first = Generate(one, "42", 50, 40);
    EXPECT_EQ(Generate(two, "42", 50, 40), first);
    // The size is the same as before, so the headers match and the difference has to lie in the
    // cells.
    EXPECT_NE(Generate(two, "43", 50, 40), first);
}

TEST(Mapgen, RejectsBadArguments)
{
    TempDir dir;
    std::string const out = dir / "out.map";
    // clang-format off
    std::vector<std::vector<std::string>> const cases = {
        {}, { "1", "20", "20" }, { "1", "20", "20", out, "extra" }, { "x", "20", "20", out }, { "-1", "20", "20", out },
        { "1", "1", "20", out }, { "1", "20", "221", out }, { "1", "20x", "20", out }, { "1", "", "20", out },
    };
    // clang-format on
    for (auto const& args : cases) {
        // The quotes keep an empty argument visible in the failure message.
        std::string written = "mapgen";
        for (auto const& a : args)
            written += " '" + a + "'";
        SCOPED_TRACE(written);
        auto const run = RunMapgen(args);
        EXPECT_EQ(run.exit_code, 2) << args.size() << " arguments";
        EXPECT_NE(run.err.find("usage: mapgen SEED WIDTH HEIGHT OUTPUT"), std::string::npos);
        // The cases share one output path, so a file written by one of them would also fail those
        // after it.
        EXPECT_FALSE(Exists(out));
    }
}

}
