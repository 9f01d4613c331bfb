// The example maps: mapgen still makes them byte for byte, they hold every
// terrain and wheat, and the real program renders them (without trees) to
// pictures whose cells are exactly the tiles the map names. Pixels are
// read back with ImageMagick, independently of the program.
#include "assets/embedded_artwork.h"
#include "image/image_list.h"
#include "tests/support/example_maps.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tools/common/tile_catalogue.h"

#include <gtest/gtest.h>

#include <set>

using namespace testing_support;

namespace {

// The side of a cell in pixels.
constexpr int Tile = 40;

std::string ExamplePath(ExampleMap const& m) { return std::string(SOURCE_DIR) + "/examples/" + m.name + ".map"; }

TEST(Examples, MapgenMakesThemAgain)
{
    TempDir dir;
    auto const maps = ExampleMaps();
    // Pins the number of examples, so that an empty or shortened list cannot let the loop pass
    // without checking anything.
    ASSERT_EQ(maps.size(), 3u);
    for (auto const& m : maps) {
        std::string const out = dir / (m.name + ".map");
        std::vector<std::string> const argv = { MAPGEN_BINARY, m.seed, std::to_string(m.width), std::to_string(m.height), out };
        auto const run = RunProgram(MAPGEN_BINARY, argv);
        ASSERT_EQ(run.exit_code, 0) << run.err;
        EXPECT_TRUE(ReadFile(out) == ReadFile(ExamplePath(m))) << m.name << ": run `make examples` and commit the maps";
    }
}

TEST(Examples, LargerOnesShowEveryLandscapeTerrainAndWheat)
{
    auto const catalogue = tiles::ReadTileCatalogue(tiles::DefaultCataloguePath());
    for (auto const& m : ExampleMaps()) {
        // Maps narrower than 96 cells are not required to show everything.
        if (m.width < 96)
            continue;
        std::string const bytes = ReadFile(ExamplePath(m));
        std::set<tiles::Terrain> terrains;
        std::set<int> objects;
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x) {
                FileCell const c = CellOf(bytes, m.width, x, y);
                // A tile counts for the terrain at each of its corners, so a transition tile adds
                // every terrain it joins.
                for (tiles::Terrain t : catalogue.entries[size_t(c.terrain)].corners)
                    terrains.insert(t);
                objects.insert(c.object);
            }
        // The count alone would accept planks in place of another terrain; together with the next
        // check it demands seven terrains, none of them planks.
        EXPECT_EQ(terrains.size(), 7u) << m.name << ": every terrain but planks";
        EXPECT_FALSE(terrains.contains(tiles::Terrain::Planks)) << m.name;
        EXPECT_TRUE(objects.contains(58) || objects.contains(59)) << m.name << ": wheat";
        EXPECT_GT(objects.size(), 40u) << m.name << ": many kinds of object";
    }
}

// For each top, the rows of pixels [top, top + 40) of a 24-bit picture as
// RGB bytes, read in one ImageMagick run (a large picture takes a while).
std::vector<std::string> PixelBands(std::string const& bmp, int width, std::vector<int> const& tops)
{
    // ImageMagick loads the picture once as image 0. Each parenthesised group clones it and crops
    // one band, +repage drops the crop's offset, and after image 0 is deleted -append stacks the
    // bands from top to bottom in the order of tops. The result comes back on standard output as
    // bare RGB bytes.
    std::vector<std::string> args = { "convert", bmp };
    for (int top : tops)
        args.insert(args.end(), { "(", "-clone", "0", "-crop", std::to_string(width) + "x" + std::to_string(Tile) + "+0+" + std::to_string(top), "+repage", ")" });
    args.insert(args.end(), { "-delete", "0", "-append", "-depth", "8", "rgb:-" });
    auto const run = RunProgram("/usr/bin/convert", args);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    // Raw RGB has no header and no row padding, so a picture 200 pixels wide gives 200 * 40 * 3 =
    // 24000 bytes a band.
    size_t const band = size_t(width) * Tile * 3;
    EXPECT_EQ(run.out.size(), band * tops.size());
    std::vector<std::string> bands;
    // If the output is short, the missing bands are filled with zeros. The checks above have
    // already recorded the failure, and callers can still index every band to its full length.
    for (size_t i = 0; i < tops.size(); ++i)
        bands.push_back(run.out.size() >= band * (i + 1) ? run.out.substr(band * i, band) : std::string(band, '\0'));
    return bands;
}

// The number of pixels of cell column `column` in the band that differ
// from the tile entry.
int DifferingPixels(std::string const& band, int width, int column, image::TBitmap const& tile)
{
    int differing = 0;
    for (int y = 0; y < Tile; ++y)
        for (int x = 0; x < Tile; ++x) {
            // The offset of the pixel's red byte. With width 200, column 2, x 3 and y 1 it is (200
            // + 83) * 3 = 849.
            size_t const at = (size_t(y) * size_t(width) + size_t(column * Tile + x)) * 3;
            image::Color const p = tile.Pixel(x, y);
            // The casts matter where char is signed: a byte of 200 would otherwise compare as -56.
            // A pixel counts once, however many of its channels differ.
            differing += uint8_t(band[at]) != p.r || uint8_t(band[at + 1]) != p.g || uint8_t(band[at + 2]) != p.b;
        }
    return differing;
}

TEST(Examples, RenderedWithoutTreesEachCellIsItsTile)
{
    auto const catalogue = tiles::ReadTileCatalogue(tiles::DefaultCataloguePath());
    // The order matters: the index is the rotation, and the lists loaded below are looked up by
    // it. Each turned tile comes from its own container, so the test does no rotating itself.
    assets::Container const sets[4] = { assets::Container::Tiles0, assets::Container::Tiles1, assets::Container::Tiles2, assets::Container::Tiles3 };
    image::TImageList lists[4];
    for (int r = 0; r < 4; ++r)
        lists[r].LoadFromContainer(assets::ContainerBytes(sets[r]));

    TempDir dir;
    for (auto const& m : ExampleMaps()) {
        SCOPED_TRACE(m.name);
        std::string const bmp = dir / (m.name + ".bmp");
        // With -1 for both ends the picture covers the whole drawable map, as the size check below
        // confirms.
        auto const run = RunTilescribe({ "N", ExamplePath(m), bmp, "0", "0", "-1", "-1" });
        ASSERT_EQ(run.exit_code, 0);
        // The program also exits with 0 when it reports a fault, so only the file's existence
        // shows that it drew; its message explains a failure.
        ASSERT_TRUE(Exists(bmp)) << run.err;

        // The last column and row are never drawn.
        int const columns = m.width - 1, rows = m.height - 1;
        int const width = columns * Tile;
        // -ping reads the picture's properties without decoding the pixels.
        auto const size = RunProgram("/usr/bin/identify", { "identify", "-ping", "-format", "%w %h %[channels] %z", bmp });
        EXPECT_EQ(size.out, std::to_string(width) + " " + std::to_string(rows * Tile) + " srgb 8");

        std::string const map = ReadFile(ExamplePath(m));
        // Three rows stand for the whole picture. They must stay in step with the tops on the next
        // line, since bands[i] belongs to rows_to_check[i]: for a map 96 cells high, rows 0, 47
        // and 94 start at pixels 0, 1880 and 3760.
        std::vector<int> const rows_to_check = { 0, rows / 2, rows - 1 };
        auto const bands = PixelBands(bmp, width, { 0, rows / 2 * Tile, (rows - 1) * Tile });
        for (size_t i = 0; i < rows_to_check.size(); ++i) {
            int const row = rows_to_check[i];
            std::string const& band = bands[i];
            // The first, middle and last cells, and the first turned transition tile.
            std::vector<int> columns_to_check = { 0, columns / 2, columns - 1 };
            for (int x = 0; x < columns; ++x) {
                FileCell const c = CellOf(map, m.width, x, row);
                // Turned base tiles are passed over. At most one column is added for a row, and
                // none if the row has no such tile; a column already in the list is just compared
                // twice.
                if (c.rotation != 0 && catalogue.entries[size_t(c.terrain)].kind != tiles::Kind::Base) {
                    columns_to_check.push_back(x);
                    break;
                }
            }
            for (int x : columns_to_check) {
                FileCell const c = CellOf(map, m.width, x, row);
                image::TBitmap tile;
                // The remainder keeps the index within the four lists: a stored rotation of 6
                // picks list 2. The terrain number is the picture's index in that list.
                lists[c.rotation % 4].GetBitmap(c.terrain, tile);
                EXPECT_EQ(DifferingPixels(band, width, x, tile), 0)
                    << "cell " << x << "," << row << ": tile " << c.terrain << " rotation " << c.rotation;
            }
        }
    }
}

}
