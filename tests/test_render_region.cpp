// The region picture, end to end: the real program draws a map file and the
// output is checked byte by byte and through an independent BMP decoder
// against a picture composed from the artwork's own entries.
#include "tests/support/map_file.h"
#include "tests/support/render_picture.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace render_test;
using testing_support::CellSpec;
using testing_support::MapBytes;
using testing_support::ReadFile;
using testing_support::RunTilescribe;
using testing_support::TempDir;

namespace {

// Compared whole with the run's error output, so the spelling, the doubled "Error:" and the final
// newline are all part of what is checked.
char const RangeMessage[] = "Error: Error: X Y paramiters are out of range. Tilescribe Usage: Tilescribe.exe <Show Trees (Y or N)> "
                            "<Input Map File> <Output bitmap file> <Start X> <Start Y> <End X> <End Y>\n";

// Builds the artwork on the first call and hands the same object to every later one, so the tests
// in this process share it and must not depend on which of them runs first.
Artwork const& Art()
{
    static Artwork const art;
    return art;
}

// A map whose cells all differ in terrain and rotation, without objects.
struct Grid {
    int width, height;
    std::vector<CellSpec> cells;

    Grid(int w, int h)
        : width(w)
        , height(h)
    {
        // 37 is odd, so the terrain repeats only after 256 cells: a 3 x 3 map gets 5, 42, 79, 116,
        // 153, 190, 227, 8, 45. The rotation repeats every four cells. Object 255 stands for a
        // cell without an object.
        for (int i = 0; i < w * h; ++i)
            cells.push_back({ uint8_t((i * 37 + 5) % 256), uint8_t(i % 4), 255 });
    }
    // Column first, then row, both counted from 0, into cells stored row by row: on a map 3 wide,
    // At(1, 2) is cells[7]. The indices are not checked, so callers keep them inside the map.
    CellSpec& At(int column, int row) { return cells[size_t(row * width + column)]; }
    CellSpec const& At(int column, int row) const { return cells[size_t(row * width + column)]; }
};

// Cells in the order of the command line's last four numbers. Both ends are included: 0, 0, 1, 1
// covers four cells.
struct Rectangle {
    int startX, startY, endX, endY;
};

// A sprite the picture should show: the cell (command-line column and row),
// and the image and offsets its object id stands for.
struct SpriteAt {
    int column, row;
    // The offsets are pixels from the cell's top left corner; negative ones reach up and left of
    // it.
    int image, offsetX, offsetY;
};

// Composes the picture the program should draw for r. All tiles go down before the first sprite,
// because a sprite may reach over neighbouring cells whose tiles would otherwise cover it. The
// sprites are pasted in list order, later ones on top, so callers must list them in drawing order.
Picture ExpectedPicture(Grid const& grid, Rectangle r, std::vector<SpriteAt> const& sprites)
{
    Picture p((r.endX - r.startX + 1) * CellSize, (r.endY - r.startY + 1) * CellSize);
    for (int row = r.startY; row <= r.endY; ++row) {
        for (int column = r.startX; column <= r.endX; ++column) {
            CellSpec const& c = grid.At(column, row);
            PasteTile(p, Artwork::Entry(Art().tiles[c.rotation], c.terrain), (column - r.startX) * CellSize,
                (row - r.startY) * CellSize);
        }
    }
    for (SpriteAt const& s : sprites) {
        // The position is relative to the rectangle, not the map, and may lie outside the picture:
        // image 33 at cell 0,0 with offsets -16,-16 starts at -16,-16. The expected picture relies
        // on PasteSprite to cut what sticks out.
        PasteSprite(p, Artwork::Entry(Art().trees, s.image), (s.column - r.startX) * CellSize + s.offsetX,
            (s.row - r.startY) * CellSize + s.offsetY);
    }
    return p;
}

struct Outcome {
    testing_support::RunResult result;
    std::string file; // the output's bytes; empty when there is none
    bool exists = false;
};

// Runs the program once on the grid in a directory of its own and hands back what it printed and
// wrote. Nothing is asserted here, so that refused runs can be examined too; each caller checks
// the result. The output is returned as bytes because the directory object ends with this call.
Outcome Draw(Grid const& grid, std::vector<std::string> const& numbers, std::string const& trees = "Y",
    std::string const& output_name = "out.bmp")
{
    TempDir dir;
    testing_support::WriteFile(dir / "map.map", MapBytes(grid.width, grid.height, grid.cells));
    // The order the program's usage text gives: trees, map, output, then the four numbers.
    std::vector<std::string> args = { trees, dir / "map.map", dir / output_name };
    args.insert(args.end(), numbers.begin(), numbers.end());
    Outcome run;
    run.result = RunTilescribe(args);
    run.exists = testing_support::Exists(dir / output_name);
    if (run.exists)
        run.file = ReadFile(dir / output_name);
    return run;
}

std::vector<std::string> Numbers(Rectangle r)
{
    return { std::to_string(r.startX), std::to_string(r.startY), std::to_string(r.endX), std::to_string(r.endY) };
}

// Runs the program and decodes its output with ImageMagick.
Picture DrawAndDecode(Grid const& grid, Rectangle r, std::string const& trees = "Y")
{
    TempDir dir;
    testing_support::WriteFile(dir / "map.map", MapBytes(grid.width, grid.height, grid.cells));
    std::vector<std::string> args = { trees, dir / "map.map", dir / "out.bmp" };
    for (auto const& n : Numbers(r))
        args.push_back(n);
    auto result = RunTilescribe(args);
    // EXPECT rather than ASSERT, because ASSERT's bare return does not compile in a function that
    // returns a value. After a failed run the decoding is therefore still tried.
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "");
    return DecodeWithImageMagick(dir / "out.bmp");
}

}

TEST(RegionFile, TwoByTwoCellsGiveEveryHeaderFieldOfTheFormat)
{
    Outcome const run = Draw(Grid(3, 3), { "0", "0", "1", "1" });
    ASSERT_EQ(run.result.err, "");
    // 54 header bytes and 80 x 80 pixels of 3 bytes: 54 + 19200. It is asserted so that the reads
    // by offset below stay inside the file.
    ASSERT_EQ(run.file.size(), 19254u);

    // clang-format off
    struct { size_t offset, size; uint32_t value; char const* field; } const fields[] = {
        { 0, 1, 'B', "signature" }, { 1, 1, 'M', "signature" },
        { 2, 4, 19254, "file size" }, { 6, 2, 0, "reserved" }, { 8, 2, 0, "reserved" },
        { 10, 4, 54, "offset of the pixel rows" }, { 14, 4, 40, "information header size" },
        { 18, 4, 80, "width" }, { 22, 4, 80, "height (bottom-up)" }, { 26, 2, 1, "colour planes" },
        { 28, 2, 24, "bits per pixel" }, { 30, 4, 0, "compression" }, { 34, 4, 19200, "size of the pixel rows" },
        { 38, 4, 100, "horizontal resolution" }, { 42, 4, 100, "vertical resolution" },
        { 46, 4, 0, "colours used" }, { 50, 4, 0, "important colours" },
    };
    // clang-format on
    size_t covered = 0;
    for (auto const& f : fields) {
        EXPECT_EQ(Field(run.file, f.offset, f.size), f.value) << f.field << " at offset " << f.offset;
        // Each field must begin where the one before it ended, so no header byte goes unchecked:
        // after the 4 bytes at offset 2, the next entry has to be at 6.
        EXPECT_EQ(f.offset, covered) << "the table leaves a gap before " << f.field;
        covered = f.offset + f.size;
    }
    EXPECT_EQ(covered, 54u);
}

TEST(RegionFile, RowsAreStoredBottomUpInBlueGreenRed)
{
    Grid const grid(3, 3);
    Outcome const run = Draw(grid, { "0", "0", "1", "1" });
    // Guards the raw pointer below: its last read, for i = 79 and x = 79, is byte 54 + 18960 + 237
    // + 2 = 19253, the last of the file.
    ASSERT_EQ(run.file.size(), 19254u);
    Picture const want = ExpectedPicture(grid, { 0, 0, 1, 1 }, {});

    // Stored row i is the picture's row 79 - i; 80 pixels of 3 bytes need no padding.
    for (int i = 0; i < 80; ++i) {
        for (int x = 0; x < 80; ++x) {
            char const* p = run.file.data() + 54 + size_t(i) * 240 + size_t(x) * 3;
            // The bytes lie blue, green, red, so red is read from p[2].
            Color const stored { uint8_t(p[2]), uint8_t(p[1]), uint8_t(p[0]) };
            ASSERT_EQ(stored, want.At(x, 79 - i)) << "stored row " << i << ", pixel " << x;
        }
    }
    // The first stored row differs from the top row, so the order is really tested.
    EXPECT_FALSE(want.At(0, 79) == want.At(0, 0));
}

TEST(RegionPicture, CellWithRotationTwoAndTerrainSeventeenShowsThatEntryOfTheThirdSet)
{
    Grid grid(3, 3);
    // The cell right of the top left one, so its tile fills pixels 40 to 79 across and 0 to 39
    // down.
    grid.At(1, 0) = { 17, 2, 255 };
    Picture const got = DrawAndDecode(grid, { 0, 0, 1, 1 });
    ASSERT_EQ(got.width, 80);

    image::TBitmap const tile = Artwork::Entry(Art().tiles[2], 17);
    bool differs_from_set_0 = false;
    for (int y = 0; y < CellSize; ++y) {
        for (int x = 0; x < CellSize; ++x) {
            ASSERT_EQ(got.At(40 + x, y), tile.Pixel(x, y)) << "tile pixel " << x << "," << y;
            // A control on the artwork: if set 0 held the same pixels for entry 17, a program that
            // ignored the rotation would pass the comparison above.
            differs_from_set_0 |= !(tile.Pixel(x, y) == Artwork::Entry(Art().tiles[0], 17).Pixel(x, y));
        }
    }
    EXPECT_TRUE(differs_from_set_0) << "entry 17 looks the same in every set; the rotation is not tested";
}

// Each case: objects placed on a grid, the rectangle, and the sprites the
// picture should show, in drawing order (ids, offsets and images as the
// built-in object table gives them).
struct OverlayCase {
    char const* name;
    int mapWidth, mapHeight;
    std::vector<std::pair<std::pair<int, int>, uint8_t>> objects; // (column, row) -> id
    Rectangle rect;
    std::vector<SpriteAt> sprites;
    std::vector<SpriteAt> absent = {}; // would reach into the picture if drawn
};

// Drawing order is row by row, left to right within a row, and the sprites are listed that way. Id
// 100 is image 27 at -42,-98 and id 0 is image 33 at -16,-16, so id 100 in cell 1,1 starts at
// -2,-58.
OverlayCase const OverlayCases[] = {
    { "id 61 is image 258 at offsets 0,0; id 1 is image 17 18 px below the cell top", 3, 3,
        { { { 0, 0 }, 61 }, { { 1, 1 }, 1 } }, { 0, 0, 1, 1 },
        { { 0, 0, 258, 0, 0 }, { 1, 1, 17, 0, 18 } } },
    { "a sprite is cut at the left and top edges", 3, 3,
        { { { 0, 0 }, 0 } }, { 0, 0, 1, 1 }, { { 0, 0, 33, -16, -16 } } },
    { "a sprite is cut at the right edge (and left and top)", 3, 3,
        { { { 1, 1 }, 100 } }, { 0, 0, 1, 1 }, { { 1, 1, 27, -42, -98 } } },
    { "the lower cell's sprite lies over the upper one's, the right one's over the left one's", 3, 3,
        { { { 1, 0 }, 100 }, { { 0, 1 }, 0 }, { { 1, 1 }, 100 } }, { 0, 0, 1, 1 },
        { { 1, 0, 27, -42, -98 }, { 0, 1, 33, -16, -16 }, { 1, 1, 27, -42, -98 } } },
    { "objects just outside the rectangle are not drawn", 5, 5,
        { { { 0, 2 }, 100 }, { { 3, 1 }, 0 }, { { 2, 0 }, 100 }, { { 1, 3 }, 100 }, { { 3, 3 }, 0 } },
        { 1, 1, 2, 2 }, {},
        { { 0, 2, 27, -42, -98 }, { 3, 1, 33, -16, -16 }, { 1, 3, 27, -42, -98 }, { 3, 3, 33, -16, -16 } } },
    { "ids whose image is 255 draw that entry like any other", 3, 3,
        { { { 0, 0 }, 25 }, { { 1, 0 }, 28 }, { { 0, 1 }, 26 } }, { 0, 0, 1, 1 },
        { { 0, 0, 255, -3, -9 }, { 1, 0, 255, 0, 0 }, { 0, 1, 255, -11, -32 } } },
};

TEST(RegionPicture, SpritesArePlacedByTheTableCutAtTheEdgesAndDrawnInRowOrder)
{
    for (OverlayCase const& c : OverlayCases) {
        SCOPED_TRACE(c.name);
        Grid grid(c.mapWidth, c.mapHeight);
        for (auto const& [cell, id] : c.objects)
            grid.At(cell.first, cell.second).object = id;
        Picture const want = ExpectedPicture(grid, c.rect, c.sprites);
        EXPECT_EQ(FirstDifference(DrawAndDecode(grid, c.rect), want), "");
        // With visible sprites expected, the case must show more than the bare terrain.
        if (!c.sprites.empty() && c.sprites.front().image != 255) {
            // Guards against a case that proves nothing because its sprites lie wholly outside the
            // picture or are transparent there. Only the first sprite's image decides whether the
            // check is made.
            EXPECT_NE(FirstDifference(want, ExpectedPicture(grid, c.rect, {})), "");
        }
        // Each absent sprite, added alone, must change the picture, or its absence would show
        // nothing. For the rectangle 1,1,2,2, image 33 of cell 3,1 would start at 64,-16 and so
        // reach in. The object in cell 2,0 is not listed: image 27 would start at y = -138, and
        // EdgeCasesReallyCrossTheirEdges holds it to at most 138 pixels high.
        for (SpriteAt const& a : c.absent)
            EXPECT_NE(FirstDifference(want, ExpectedPicture(grid, c.rect, { a })), "") << "image " << a.image;
    }
}

TEST(RegionPicture, EdgeCasesReallyCrossTheirEdges)
{
    // The clipping cases above rely on these sprites reaching past the picture.
    // No entry of the table reaches below its own cell, so the bottom edge is
    // tested with sprites of the test's own (test_render_overlay).
    // clang-format off
    struct { int image, x, y; char const* edges; } const placed[] = {
        { 33, -16, -16, "left top" },
        { 27, 40 - 42, 40 - 98, "left top right" },
    };
    // clang-format on
    for (auto const& p : placed) {
        // The sizes come from the artwork itself, so a changed sprite shows up here. With its left
        // edge at -2, image 27 must be more than 82 pixels wide to pass the right edge at 80.
        image::TBitmap const s = Artwork::Entry(Art().trees, p.image);
        std::string edges;
        if (p.x < 0)
            edges += " left";
        if (p.y < 0)
            edges += " top";
        if (p.x + s.Width() > 80)
            edges += " right";
        if (p.y + s.Height() > 80)
            edges += " bottom";
        // Every edge is appended with a space before it, in the order left, top, right, bottom;
        // the table's texts must keep that order, and an edge crossed but not listed fails as
        // well.
        EXPECT_EQ(edges, std::string(" ") + p.edges) << "image " << p.image << ", " << s.Width() << " x " << s.Height();
    }
}

TEST(RegionPicture, OnlyYOrLowerCaseYDrawsTrees)
{
    // clang-format off
    struct { char const* argument; bool trees; } const cases[] = {
        { "Y", true }, { "y", true }, { "Yes", false }, { "YES", false }, { " Y", false },
        { "Y ", false }, { "N", false }, { "", false },
    };
    // clang-format on
    Grid grid(3, 3);
    grid.At(0, 0).object = 61;
    grid.At(1, 1).object = 0;
    Rectangle const r { 0, 0, 1, 1 };
    Picture const with_trees = ExpectedPicture(grid, r, { { 0, 0, 258, 0, 0 }, { 1, 1, 33, -16, -16 } });
    Picture const without = ExpectedPicture(grid, r, {});
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string("first argument \"") + c.argument + "\"");
        // DrawAndDecode also expects exit code 0 and no error output, so any other first argument,
        // even an empty one, must quietly give the bare terrain.
        EXPECT_EQ(FirstDifference(DrawAndDecode(grid, r, c.argument), c.trees ? with_trees : without), "");
    }
}

TEST(RegionRange, BoundariesOfTheRectangle)
{
    // A map 5 columns wide and 4 rows high: EndX may reach 3, EndY 2.
    // clang-format off
    struct { char const* name; std::vector<std::string> numbers; int width, height; } const cases[] = {
        { "largest EndX and EndY", { "0", "0", "3", "2" }, 160, 120 },
        { "-1 means the largest", { "1", "1", "-1", "-1" }, 120, 80 },
        { "EndX = MapWidth - 1", { "0", "0", "4", "2" }, 0, 0 },
        { "EndY = MapHeight - 1", { "0", "0", "3", "3" }, 0, 0 },
        { "StartX = EndX", { "2", "0", "2", "2" }, 0, 0 },
        { "StartY = EndY", { "0", "1", "3", "1" }, 0, 0 },
        { "StartX > EndX", { "3", "0", "2", "2" }, 0, 0 },
        { "negative StartX", { "-1", "0", "3", "2" }, 0, 0 },
        { "negative StartY", { "0", "-1", "3", "2" }, 0, 0 },
        { "EndX -2 stays -2", { "0", "0", "-2", "2" }, 0, 0 },
    };
    // clang-format on
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome const run = Draw(Grid(5, 4), c.numbers);
        EXPECT_EQ(run.result.exit_code, 0);
        // Width 0 marks a rectangle the program must refuse. The exit code is 0 either way, so a
        // refusal shows only in the message and the missing file.
        if (c.width == 0) {
            EXPECT_EQ(run.result.err, RangeMessage);
            EXPECT_FALSE(run.exists);
            continue;
        }
        EXPECT_EQ(run.result.err, "");
        ASSERT_TRUE(run.exists);
        // For 1,1,-1,-1 the ends become 3 and 2, which gives 3 x 2 cells, or 120 x 80 pixels. The
        // fields are read as signed because a BMP with a negative height stores its rows top down.
        EXPECT_EQ(int32_t(Field(run.file, 18, 4)), c.width);
        EXPECT_EQ(int32_t(Field(run.file, 22, 4)), c.height);
        // No padding enters the sum: a cell is 40 pixels wide, so every row is a multiple of 120
        // bytes and already divisible by 4.
        EXPECT_EQ(run.file.size(), 54u + size_t(c.width) * size_t(c.height) * 3);
    }
}

TEST(RegionFile, AnyNameReceivesABmp)
{
    std::string const long_name = std::string(251, 'n') + ".bmp"; // the longest a folder entry may be
    // The list holds plain character pointers, hence c_str(); long_name outlives the loop, and
    // each name is copied into a string.
    for (std::string name : { "out.png", "out.jpg", "out", "out.bmp.", long_name.c_str() }) {
        SCOPED_TRACE(name.substr(0, 20));
        Outcome const run = Draw(Grid(3, 3), { "0", "0", "1", "1" }, "Y", name);
        EXPECT_EQ(run.result.err, "");
        ASSERT_EQ(run.file.size(), 19254u);
        EXPECT_EQ(run.file.substr(0, 2), "BM");
    }
}

TEST(RegionFile, AnExistingOutputIsReplaced)
{
    // Draw starts without an output file, so this test sets up its own directory with one already
    // in place.
    TempDir dir;
    Grid const grid(3, 3);
    testing_support::WriteFile(dir / "map.map", MapBytes(grid.width, grid.height, grid.cells));
    // Longer than the 19254 bytes of the new picture and not a BMP, so the old content cannot pass
    // for the program's output.
    testing_support::WriteFile(dir / "out.bmp", std::string(100000, 'x'));
    auto result = RunTilescribe({ "N", dir / "map.map", dir / "out.bmp", "0", "0", "1", "1" });
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(FirstDifference(DecodeWithImageMagick(dir / "out.bmp"), ExpectedPicture(grid, { 0, 0, 1, 1 }, {})), "");
}
