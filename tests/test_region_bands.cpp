// The region picture is drawn band by band while it is written. These tests
// hold the written bytes to a plain reference that draws the whole picture in
// one bitmap, the way the picture is defined: black, then every tile, then
// every sprite in row order. Random maps and rectangles, rows full of tall
// sprites where bands meet and at the picture's edges, many band heights.
#include "assets/embedded_artwork.h"
#include "image/bmp_band_writer.h"
#include "image/bmp_encoder.h"
#include "image/image_container.h"
#include "platform/application.h"
#include "render/file_sink.h"
#include "render/map_data.h"
#include "tests/support/build_kind.h"
#include "tests/support/map_file.h"
#include "tests/support/program_artwork.h"
#include "tests/support/run_program.h"
#include "tests/support/sanitizers.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using testing_support::ProgramArtwork;
using testing_support::ReadFile;
using testing_support::RunTilescribe;
using testing_support::TempDir;

namespace {

constexpr int CellSize = 40;

struct Rectangle {
    int startX, startY, endX, endY;
};

std::unique_ptr<TMapData> NewMap()
{
    auto map = std::make_unique<TMapData>();
    testing_support::DrawWithProgramArtwork(*map);
    return map;
}

// Writes the picture as the program writes the region: to a file that
// appears once it is whole.
void SaveInBands(std::string const& name, int width, int height, int band_height, image::DrawBand const& draw)
{
    render::FileSink file(name);
    image::SaveBitmapInBands(file, width, height, band_height, draw);
    file.Commit();
}

class RegionBands : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        platform::Application.Initialize("tilescribe", platform::MakeStderrFrontend());
        ProgramArtwork();
    }
};

// The whole picture in one bitmap, drawn as the program once drew it.
image::TBitmap ReferencePicture(TMapData const& map, Rectangle r, bool trees)
{
    int const width = (r.endX - r.startX + 1) * CellSize;
    int const height = (r.endY - r.startY + 1) * CellSize;
    image::TBitmap picture;
    picture.SetSize(width, height);
    picture.FillRect({ 0, 0, width, height }, {});
    image::TBitmap image;
    for (int y = r.startY + 1; y <= r.endY + 1; ++y) {
        for (int x = r.startX + 1; x <= r.endX + 1; ++x) {
            TMapCell const& c = map.Cells[x][y];
            ProgramArtwork().TileSet(c.Rotation).GetBitmap(c.Terrain, image);
            int const left = (x - 1 - r.startX) * CellSize, top = (y - 1 - r.startY) * CellSize;
            picture.CopyRect({ left, top, left + CellSize, top + CellSize }, image, { 0, 0, CellSize, CellSize });
        }
    }
    if (!trees)
        return picture;
    for (int y = r.startY + 1; y <= r.endY + 1; ++y) {
        for (int x = r.startX + 1; x <= r.endX + 1; ++x) {
            int const id = map.Cells[x][y].ObjectId;
            if (id == 255)
                continue;
            TObjectSprite const& e = map.ObjectSprites[id];
            ProgramArtwork().ilTrees.GetBitmap(e.ImageIndex, image);
            picture.Draw((x - 1 - r.startX) * CellSize + e.OffsetX, (y - 1 - r.startY) * CellSize + e.OffsetY, image);
        }
    }
    return picture;
}

// The BMP file of a whole bitmap.
std::string FileOf(image::TBitmap const& picture)
{
    image::BmpHeaders const headers = image::EncodeBmpHeaders(picture.Width(), picture.Height());
    std::string file(headers.begin(), headers.end());
    file.append(picture.StoredRows().begin(), picture.StoredRows().end());
    return file;
}

// Empty when equal; otherwise the first pixel (x, y from the top) that differs.
std::string FirstDifference(std::string const& got, std::string const& want, int width, int height)
{
    if (got == want)
        return "";
    if (got.size() != want.size())
        return "file of " + std::to_string(got.size()) + " bytes, expected " + std::to_string(want.size());
    size_t const at = size_t(std::mismatch(got.begin(), got.end(), want.begin()).first - got.begin());
    if (at < 54)
        return "header byte " + std::to_string(at);
    size_t const row = (size_t(width) * 3 + 3) / 4 * 4;
    size_t const stored = (at - 54) / row;
    return "pixel (" + std::to_string((at - 54) % row / 3) + ", " + std::to_string(height - 1 - int(stored)) + ")";
}

// Object ids whose sprites are visible; the test's own entries 1 to 4 reach
// far in each direction, past any band of a few rows.
std::vector<int> const VisibleIds = { 0, 5, 9, 12, 30, 58, 61, 70, 89, 95, 100, 105, 119, 160, 170, 172, 205, 220 };
std::vector<int> const FarReaching = { 1, 2, 3, 4, 119, 172, 12, 0 };

void SetFarReachingEntries(TMapData& map)
{
    map.ObjectSprites[1] = { -30, 75, 110 }; // starts two cells below its own
    map.ObjectSprites[2] = { 25, -140, 92 }; // far above, out to the right
    map.ObjectSprites[3] = { -70, 30, 172 }; // out to the left, down into the next row
    map.ObjectSprites[4] = { 10, 41, 104 };  // entirely below its cell
}

// A map of random cells with an object on about a third of them.
void FillRandomly(TMapData& map, std::mt19937& random, int width, int height)
{
    map.MapWidth = width;
    map.MapHeight = height;
    map.InitObjectSprites();
    SetFarReachingEntries(map);
    for (int y = 1; y <= height; ++y) {
        for (int x = 1; x <= width; ++x) {
            int const object = random() % 3 == 0 ? VisibleIds[random() % VisibleIds.size()] : 255;
            map.Cells[x][y] = { int32_t(random() % 256), int32_t(random() % 4), object };
        }
    }
}

// Every cell of the map row (counted from 1) carries a far-reaching sprite.
void FillRow(TMapData& map, std::mt19937& random, int row)
{
    if (row < 1 || row > map.MapHeight)
        return;
    for (int x = 1; x <= map.MapWidth; ++x)
        map.Cells[x][row].ObjectId = FarReaching[random() % FarReaching.size()];
}

// The rows where bands of this height meet, and the picture's top and
// bottom rows, with the rows just outside the rectangle, full of sprites.
void FillRowsAtEdges(TMapData& map, std::mt19937& random, Rectangle r, int band_height)
{
    int const height = (r.endY - r.startY + 1) * CellSize;
    for (int row : { r.startY, r.startY + 1, r.endY + 1, r.endY + 2 })
        FillRow(map, random, row);
    for (int edge = height - band_height; edge > 0; edge -= band_height) {
        // The cells just above and below the edge.
        FillRow(map, random, r.startY + 1 + (edge - 1) / CellSize);
        FillRow(map, random, r.startY + 1 + edge / CellSize);
    }
}

Rectangle RandomRectangle(std::mt19937& random, int width, int height)
{
    Rectangle r {};
    r.startX = int(random() % unsigned(width - 2));
    r.endX = r.startX + 1 + int(random() % unsigned(width - 2 - r.startX));
    r.startY = int(random() % unsigned(height - 2));
    r.endY = r.startY + 1 + int(random() % unsigned(height - 2 - r.startY));
    return r;
}

// Renders and saves through the program's own operations; returns the file.
std::string SaveRegion(TMapData& map, Rectangle r, bool trees, int band_height)
{
    map.AcceptedRegion.reset();
    map.RenderRegion(r.startX, r.startY, r.endX, r.endY, trees ? "Y" : "N");
    EXPECT_TRUE(map.AcceptedRegion);
    if (!map.AcceptedRegion)
        return "";
    if (band_height > 0)
        map.AcceptedRegion->BandHeight = band_height;
    TempDir dir;
    map.SaveRegionBitmap(dir / "region.bmp");
    return ReadFile(dir / "region.bmp");
}

}

TEST_F(RegionBands, RandomMapsAndRectanglesGiveTheReferenceBytesForEveryBandHeight)
{
    // 0 keeps the height the program chooses for the picture.
    int const band_heights[] = { 1, 2, 7, 39, 40, 41, 80, 97, 200, 0 };
    std::mt19937 random(13);
    auto map = NewMap();
    for (int round = 0; round < 30; ++round) {
        int const width = 3 + int(random() % 30), height = 3 + int(random() % 30);
        FillRandomly(*map, random, width, height);
        Rectangle const r = RandomRectangle(random, width, height);
        int const band_height = band_heights[round % std::size(band_heights)];
        map->RenderRegion(r.startX, r.startY, r.endX, r.endY, "Y");
        FillRowsAtEdges(*map, random, r, band_height > 0 ? band_height : map->AcceptedRegion->BandHeight);
        for (bool trees : { true, false }) {
            SCOPED_TRACE("round " + std::to_string(round) + ": " + std::to_string(width) + " x " + std::to_string(height)
                + " map, rectangle " + std::to_string(r.startX) + "," + std::to_string(r.startY) + " to "
                + std::to_string(r.endX) + "," + std::to_string(r.endY) + ", bands of " + std::to_string(band_height)
                + (trees ? ", trees" : ", no trees"));
            image::TBitmap const want = ReferencePicture(*map, r, trees);
            std::string const got = SaveRegion(*map, r, trees, band_height);
            EXPECT_EQ(FirstDifference(got, FileOf(want), want.Width(), want.Height()), "");
        }
    }
}

TEST_F(RegionBands, SpritesDenseAtEveryBandEdgeOfTheWholeMap)
{
    // Every row full of far-reaching sprites, and bands that cut through
    // them at every height from one row to several cells.
    std::mt19937 random(7);
    auto map = NewMap();
    FillRandomly(*map, random, 24, 24);
    for (int row = 1; row <= 24; ++row)
        FillRow(*map, random, row);
    Rectangle const whole { 0, 0, 22, 22 };
    image::TBitmap const want = ReferencePicture(*map, whole, true);
    std::string const want_file = FileOf(want);
    for (int band_height : { 1, 3, 13, 40, 53, 120, 919, 920 }) {
        SCOPED_TRACE("bands of " + std::to_string(band_height));
        EXPECT_EQ(FirstDifference(SaveRegion(*map, whole, true, band_height), want_file, want.Width(), want.Height()), "");
    }
}

TEST_F(RegionBands, TheRealProgramDrawsAWholeExampleMapAsTheReferenceDoes)
{
    // Many bands of the height the program chooses.
    std::string const map_file = std::string(SOURCE_DIR) + "/examples/medium.map";
    auto map = NewMap();
    map->LoadFromFile(map_file);
    map->InitObjectSprites();
    Rectangle const whole { 0, 0, map->MapWidth - 2, map->MapHeight - 2 };
    for (char const* trees : { "Y", "N" }) {
        SCOPED_TRACE(trees);
        TempDir dir;
        auto const run = RunTilescribe({ trees, map_file, dir / "out.bmp", "0", "0", "-1", "-1" });
        EXPECT_EQ(run.err, "");
        image::TBitmap const want = ReferencePicture(*map, whole, trees[0] == 'Y');
        EXPECT_EQ(FirstDifference(ReadFile(dir / "out.bmp"), FileOf(want), want.Width(), want.Height()), "");
    }
}

TEST_F(RegionBands, MiniMapOfRandomMapsGivesTheReferenceBytes)
{
    std::mt19937 random(3);
    auto map = NewMap();
    for (int round = 0; round < 12; ++round) {
        int const width = 2 + int(random() % 40), height = 2 + int(random() % 40);
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        FillRandomly(*map, random, width, height);
        image::TBitmap want;
        want.SetSize(width - 1, height - 1);
        image::TBitmap colour;
        for (int y = 1; y <= height - 1; ++y) {
            for (int x = 1; x <= width - 1; ++x) {
                ProgramArtwork().ilMiniMapTiles.GetBitmap(map->Cells[x][y].Terrain, colour);
                want.CopyRect({ x - 1, y - 1, x, y }, colour, { 0, 0, 1, 1 });
            }
        }
        map->RenderMiniMap();
        TempDir dir;
        map->SaveMiniMapBitmap(dir / "mini.bmp");
        EXPECT_EQ(FirstDifference(ReadFile(dir / "mini.bmp"), FileOf(want), want.Width(), want.Height()), "");
    }
}

// Sprites of the test's own, opaque to their very edges (a hole in the
// middle keeps them masked), so that a sprite left out of a band it reaches
// by a single row shows.
std::string SolidSpriteXpm(int width, int height, char const* colour)
{
    std::string text = "static char *sprite[] = {\n\"" + std::to_string(width) + " " + std::to_string(height)
        + " 2 1\",\n\". c None\",\n\"o c " + colour + "\",\n";
    for (int y = 0; y < height; ++y) {
        std::string row(size_t(width), 'o');
        if (y == height / 2 && width > 2)
            row[size_t(width / 2)] = '.';
        text += "\"" + row + "\",\n";
    }
    return text + "};\n";
}

class SolidSprites : public RegionBands {
protected:
    void SetUp() override
    {
        static std::string const texts[] = { SolidSpriteXpm(1, 1, "#FF0000"), SolidSpriteXpm(3, 97, "#00FF00"),
            SolidSpriteXpm(50, 130, "#0000FF"), SolidSpriteXpm(90, 7, "#FFFF00"), SolidSpriteXpm(41, 41, "#00FFFF") };
        static std::string const container = image::WriteImageContainer(50, 50, texts);
        ProgramArtwork().ilTrees.LoadFromContainer({ reinterpret_cast<uint8_t const*>(container.data()), container.size() });
    }
    void TearDown() override
    {
        ProgramArtwork().ilTrees.LoadFromDecodedPictures(assets::DecodedPictures(assets::Container::Trees));
    }
};

TEST_F(SolidSprites, BandsMissNoRowOfASpriteReachingIntoThem)
{
    std::mt19937 random(11);
    auto map = NewMap();
    map->MapWidth = map->MapHeight = 20;
    // Ids 0 to 9: every sprite once at the reach of its own cell, once far off.
    for (int id = 0; id < 10; ++id)
        map->ObjectSprites[id] = { int32_t(random() % 81) - 40, id < 5 ? -int32_t(random() % 140) : int32_t(random() % 90),
            id % 5 };
    for (int id = 10; id < 256; ++id)
        map->ObjectSprites[id] = { 0, 0, 0 };
    for (int y = 1; y <= 20; ++y)
        for (int x = 1; x <= 20; ++x)
            map->Cells[x][y] = { int32_t(random() % 256), int32_t(random() % 4), random() % 4 == 0 ? 255 : int32_t(random() % 10) };
    for (int round = 0; round < 12; ++round) {
        Rectangle const r = RandomRectangle(random, 20, 20);
        image::TBitmap const want = ReferencePicture(*map, r, true);
        std::string const want_file = FileOf(want);
        for (int band_height : { 1, 2, 5, 17, 40, 63 }) {
            SCOPED_TRACE("round " + std::to_string(round) + ", bands of " + std::to_string(band_height));
            EXPECT_EQ(FirstDifference(SaveRegion(*map, r, true, band_height), want_file, want.Width(), want.Height()), "");
        }
    }
}

// The band writer on its own: rows arrive bottom-up whatever the band height.
TEST(BandWriter, EveryRowOnceInTheFileOrder)
{
    int const width = 5, height = 23; // rows of 15 pixel bytes and 1 byte of padding
    for (int band_height : { 1, 4, 22, 23, 50 }) {
        SCOPED_TRACE("bands of " + std::to_string(band_height));
        TempDir dir;
        std::vector<int> drawn;
        SaveInBands(dir / "rows.bmp", width, height, band_height, [&](image::TBitmap& band, int top) {
            EXPECT_EQ(band.Width(), width);
            for (int y = 0; y < band.Height(); ++y) {
                band.FillRect({ 0, y, width, y + 1 }, { uint8_t(top + y), 0, 0 });
                drawn.push_back(top + y);
            }
        });
        std::string const file = ReadFile(dir / "rows.bmp");
        ASSERT_EQ(file.size(), 54u + 16u * height);
        std::string want;
        for (int y = height - 1; y >= 0; --y) {
            for (int x = 0; x < width; ++x)
                want += std::string({ '\0', '\0', char(y) });
            want += '\0';
        }
        EXPECT_EQ(file.substr(54), want);
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn.size(), size_t(height));
        EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), size_t(height)) << "each row drawn once";
    }
}

TEST(BandWriter, AFailedBandLeavesNoFile)
{
    TempDir dir;
    std::string const name = dir / "failed.bmp";
    int bands = 0;
    auto draw = [&](image::TBitmap& band, int) {
        if (++bands == 5)
            throw std::runtime_error("the fifth band fails");
        band.FillRect({ 0, 0, band.Width(), band.Height() }, { 1, 2, 3 });
    };
    EXPECT_THROW(SaveInBands(name, 400, 400, 10, draw), std::runtime_error);
    EXPECT_EQ(bands, 5);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// The disk refusing more bytes while bands are still being drawn: the same
// message as any failed write, and no file.
TEST(RegionStream, FileSizeLimitMidPictureGivesTheWriteErrorAndNoFile)
{
    TempDir dir;
    testing_support::WriteFile(dir / "map.map", testing_support::MapBytes(120, 120));
    testing_support::WriteFile(dir / "out.bmp", "an older picture");
    testing_support::RunOptions limited;
    limited.cwd = dir.path();
    limited.rlimit_shell = "ulimit -f 20000"; // 10 MB of a 48 MB picture
    auto const run = RunTilescribe({ "Y", "map.map", "out.bmp", "0", "0", "99", "99" }, limited);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, "tilescribe: Unable to write file \"out.bmp\": File too large.\n\n"
                       "Press Ok to ignore and risk data corruption.\nPress Cancel to kill the program.\n");
    std::set<std::string> names;
    for (auto const& e : std::filesystem::directory_iterator(dir.path()))
        names.insert(e.path().filename().string());
    EXPECT_EQ(names, std::set<std::string> { "map.map" });
}

// Whether two files hold the same bytes, read a piece at a time.
bool SameBytes(std::string const& a, std::string const& b)
{
    std::ifstream in_a(a, std::ios::binary), in_b(b, std::ios::binary);
    std::vector<char> piece_a(1 << 20), piece_b(1 << 20);
    while (in_a && in_b) {
        in_a.read(piece_a.data(), std::streamsize(piece_a.size()));
        in_b.read(piece_b.data(), std::streamsize(piece_b.size()));
        if (in_a.gcount() != in_b.gcount() || !std::equal(piece_a.begin(), piece_a.begin() + in_a.gcount(), piece_b.begin()))
            return false;
    }
    return !in_a && !in_b;
}

// Memory does not grow with the picture: a whole 219 x 219-cell picture of
// 230 MB is written under an address-space limit of 32 MiB, where once a
// 48 MB picture ran out of memory, and its bytes are those of a run without
// the limit. The distribution build's program maps libtilescribe (26 MB:
// the artwork in both forms, the reduced artwork and the picture
// libraries' users) and the shared C++ runtime instead: 16 MiB more.
TEST(RegionStream, APictureMuchLargerThanTheMemoryLimitIsWrittenWhole)
{
    if (testing_support::AddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer reserves more address space than ulimit -v allows";
    std::string const map_file = std::string(SOURCE_DIR) + "/examples/full.map";
    TempDir dir;
    testing_support::RunOptions limited;
    limited.rlimit_shell = testing_support::StandaloneBuild ? "ulimit -v 32768" : "ulimit -v 49152";
    auto const run = RunTilescribe({ "Y", map_file, dir / "out.bmp", "0", "0", "-1", "-1" }, limited);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(std::filesystem::file_size(dir / "out.bmp"), 54u + 219u * 219u * 4800u);
    // The same bytes as without the limit.
    auto const free_run = RunTilescribe({ "Y", map_file, dir / "free.bmp", "0", "0", "-1", "-1" });
    EXPECT_EQ(free_run.err, "");
    EXPECT_TRUE(SameBytes(dir / "out.bmp", dir / "free.bmp"));
}
