// tilescribe-render --tiles: the pyramid's layout and metadata, its 1:1
// level stitched is tilescribe's picture pixel for pixel, its lower levels
// match that picture reduced by area, and it replaces an earlier pyramid only
// whole, however a run ends.
#include "tests/support/case_name.h"
#include "tests/support/image_magick.h"
#include "tests/support/render_command.h"
#include "tests/support/run_program.h"
#include "tests/support/sanitizers.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// A number of tiles.json, by its key.
int MetadataNumber(std::string const& json, std::string const& key)
{
    std::smatch m;
    if (!std::regex_search(json, m, std::regex("\"" + key + "\": ([0-9]+)"))) {
        ADD_FAILURE() << "no " << key << " in " << json;
        return -1;
    }
    return std::stoi(m[1]);
}

struct Level {
    int width, height, columns, rows;
};

// Level z of a pyramid whose 1:1 picture is width x height at level deepest.
Level LevelOf(int width, int height, int tile, int deepest, int z)
{
    int const k = deepest - z;
    int const w = (width + (1 << k) - 1) >> k, h = (height + (1 << k) - 1) >> k;
    return { w, h, (w + tile - 1) / tile, (h + tile - 1) / tile };
}

void Convert(std::vector<std::string> args)
{
    args.insert(args.begin(), "convert");
    RunResult const run = RunProgram("/usr/bin/convert", args);
    ASSERT_EQ(run.exit_code, 0) << run.err;
}

// A level's tiles put together, as large as all its tiles: a PNG with alpha.
std::string Stitch(TempDir const& dir, std::string const& layer, int z, Level const& level)
{
    std::vector<std::string> rows;
    rows.reserve(size_t(level.rows) + 2);
    for (int y = 0; y < level.rows; ++y) {
        std::vector<std::string> args;
        args.reserve(size_t(level.columns) + 2);
        for (int x = 0; x < level.columns; ++x)
            args.push_back(layer + "/" + std::to_string(z) + "/" + std::to_string(x) + "/" + std::to_string(y) + ".png");
        rows.push_back(dir / ("row-" + std::to_string(z) + "-" + std::to_string(y) + ".png"));
        args.insert(args.end(), { "+append", rows.back() });
        Convert(args);
    }
    std::string stitched = dir / ("level-" + std::to_string(z) + ".png");
    rows.insert(rows.end(), { "-append", stitched });
    Convert(rows);
    return stitched;
}

std::string Identify(std::string const& format, std::string const& file)
{
    return RunProgram("/usr/bin/identify", { "identify", "-format", format, file }).out;
}

struct Drawn {
    std::string name;
    std::string map;
    std::vector<std::string> options; // of tilescribe-render
    std::string trees;                // of tilescribe: Y or N
    std::vector<std::string> region;  // of tilescribe
    int tile = 256;
};

void PrintTo(Drawn const& c, std::ostream* out) { *out << c.name; }

class Pyramid : public testing::TestWithParam<Drawn> { };

TEST_P(Pyramid, IsThePictureAtEveryScale)
{
    Drawn const& c = GetParam();
    TempDir dir;
    std::string const full = dir / "full.bmp";
    std::vector<std::string> args = { c.trees, Example(c.map), full };
    args.insert(args.end(), c.region.begin(), c.region.end());
    ASSERT_EQ(RunTilescribe(args).err, "");
    std::vector<std::string> render = c.options;
    render.insert(render.end(), { "--tiles", dir / "web", Example(c.map) });
    RunResult const run = Render(render);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "");

    std::string const json = ReadFile(dir / "web/tiles.json");
    int const width = MetadataNumber(json, "width"), height = MetadataNumber(json, "height");
    int const deepest = MetadataNumber(json, "maxzoom");
    EXPECT_EQ(std::to_string(width) + " x " + std::to_string(height), PictureSize(full));
    EXPECT_EQ(MetadataNumber(json, "tile_size"), c.tile);
    EXPECT_EQ(MetadataNumber(json, "minzoom"), 0);
    EXPECT_LE(std::max(width, height), c.tile << deepest);
    EXPECT_GT(std::max(width, height), deepest == 0 ? 0 : c.tile << (deepest - 1));
    std::string const layer = dir / ("web/" + std::string(c.trees == "Y" ? "trees" : "terrain"));
    EXPECT_FALSE(Exists(dir / ("web/" + std::string(c.trees == "Y" ? "terrain" : "trees")))) << "one layer asked for";

    for (int z = deepest; z >= 0; --z) {
        Level const level = LevelOf(width, height, c.tile, deepest, z);
        SCOPED_TRACE("level " + std::to_string(z));
        // Exactly the tiles of the level, each one square.
        EXPECT_EQ(size_t(std::distance(fs::directory_iterator(layer + "/" + std::to_string(z)), {})), size_t(level.columns));
        for (int x = 0; x < level.columns; ++x)
            EXPECT_EQ(size_t(std::distance(fs::directory_iterator(layer + "/" + std::to_string(z) + "/" + std::to_string(x)), {})),
                size_t(level.rows));
        std::string const last = layer + "/" + std::to_string(z) + "/" + std::to_string(level.columns - 1) + "/"
            + std::to_string(level.rows - 1) + ".png";
        EXPECT_EQ(PictureSize(last), std::to_string(c.tile) + " x " + std::to_string(c.tile));

        std::string const stitched = Stitch(dir, layer, z, level);
        // Outside the picture, every pixel is transparent.
        int const outside_w = level.columns * c.tile - level.width, outside_h = level.rows * c.tile - level.height;
        if (outside_w > 0) {
            EXPECT_EQ(Identify("%[fx:maxima.a]", stitched + "[" + std::to_string(outside_w) + "x" + std::to_string(level.rows * c.tile) + "+" + std::to_string(level.width) + "+0]"),
                "0");
        }
        if (outside_h > 0) {
            EXPECT_EQ(Identify("%[fx:maxima.a]", stitched + "[" + std::to_string(level.columns * c.tile) + "x" + std::to_string(outside_h) + "+0+" + std::to_string(level.height) + "]"),
                "0");
        }
        std::string const inside = dir / ("inside-" + std::to_string(z) + ".png");
        Convert({ stitched, "-crop", std::to_string(level.width) + "x" + std::to_string(level.height) + "+0+0", "+repage",
            "-alpha", "off", inside });
        if (z == deepest) {
            EXPECT_EQ(Compared("AE", inside, full), 0.0) << "the 1:1 level is the full picture";
            continue;
        }
        // The full picture reduced by area (see test_render_thumbnails).
        std::string const want = dir / ("want-" + std::to_string(z) + ".png");
        Convert({ full, "-scale", std::to_string(level.width) + "x" + std::to_string(level.height) + "!", want });
        EXPECT_GE(Compared("PSNR", inside, want), 32.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, Pyramid,
    testing::Values(Drawn { "small map with objects", "small", { "--trees" }, "Y", { "0", "0", "-1", "-1" } },
        Drawn { "medium map terrain alone", "medium", { "--no-trees" }, "N", { "0", "0", "-1", "-1" } },
        Drawn { "medium map region of 512 pixel tiles", "medium", { "--trees", "--tile-size=512", "--region=3,5,80,41" }, "Y",
            { "3", "5", "80", "41" }, 512 },
        Drawn { "full map region", "full", { "--trees", "--region=20,30,120,95" }, "Y", { "20", "30", "120", "95" } }),
    [](testing::TestParamInfo<Drawn> const& info) { return CaseName(info.param.name); });

// The full map, 8760 pixels square, in every shape of pyramid: each thread
// holds a band of tile rows, whatever the map, within 64 MiB of resident
// memory (the kernel's count of the run's peak).
struct Shape {
    std::string name;
    std::vector<std::string> options;
};

void PrintTo(Shape const& s, std::ostream* out) { *out << s.name; }

class Memory : public testing::TestWithParam<Shape> { };

TEST_P(Memory, StaysWithin64MiB)
{
    if (AddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer's own memory would be measured";
    TempDir dir;
    std::vector<std::string> args = GetParam().options;
    args.insert(args.end(), { "--tiles", dir / "web", Example("full") });
    RunResult const run = Render(args);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_LT(run.max_resident_kib, 64L * 1024) << "peak resident memory in KiB";
}

INSTANTIATE_TEST_SUITE_P(FullMap, Memory,
    testing::Values(Shape { "both layers png", {} }, Shape { "both layers of 512 pixel tiles", { "--tile-size", "512" } },
        Shape { "one layer webp", { "--trees", "--format", "webp" } }),
    [](testing::TestParamInfo<Shape> const& info) { return CaseName(info.param.name); });

}

// Two runs over one map write the same bytes, tile for tile, so that a
// pyramid synced to a server or kept in version control changes only where
// the map did. The full map's plain terrain is where a deflater whose bytes
// depend on more than the pixels shows it.
TEST(Tiles, TwoRunsWriteTheSameBytes)
{
    TempDir dir;
    for (char const* name : { "first", "second" }) {
        RunResult const run = Render({ "--tiles", dir / name, Example("full") });
        ASSERT_EQ(run.exit_code, 0) << run.err;
    }
    size_t compared = 0;
    for (auto const& entry : fs::recursive_directory_iterator(dir / "first")) {
        if (!entry.is_regular_file())
            continue;
        fs::path const again = dir / "second" / fs::relative(entry.path(), dir / "first");
        ASSERT_TRUE(ReadFile(entry.path().string()) == ReadFile(again.string())) << fs::relative(entry.path(), dir / "first");
        ++compared;
    }
    EXPECT_GT(compared, 3000u);
}
