// TMapData::LoadFromFile on small crafted map files: every cell of the grid
// is compared, so a value stored in the wrong place or outside the map shows.
#include "map/map_error.h"
#include "platform/application.h"
#include "platform/errors.h"
#include "platform/frontend.h"
#include "render/map_data.h"
#include "tests/support/map_file.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

using testing_support::CellSpec;
using testing_support::MapBytes;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// The zero defaults double as the expected value of a cell no record reaches, and the defaulted
// comparison covers all three fields, so one wrong field makes the cell differ.
struct Cell {
    int32_t terrain = 0;
    int32_t rotation = 0;
    int32_t object = 0;
    bool operator==(Cell const&) const = default;
};

// The expected grid: the cells listed, every other cell zero.
using Grid = std::map<std::pair<int, int>, Cell>;

// What a cell whose record lies past the end of the file reads.
Cell const PastTheEnd { 26, 2, 26 };

// Record n of the maps below, with a rotation byte that also uses the high bits.
CellSpec RecordSpec(int n)
{
    // The casts wrap at 256: record 37 gives terrain 1370 mod 256 = 90, rotation 185 and object
    // 410 mod 256 = 154. As 37 is odd, 256 records in a row all have different terrains, so a
    // shift by one column or by a whole row of up to 220 shows up in the comparison.
    return { uint8_t(n * 37 + 1), uint8_t(n * 5), uint8_t(n * 11 + 3) };
}

Cell Stored(CellSpec const& record)
{
    // Only the rotation is reduced, to 0..3; terrain and object keep the full byte. Record 37
    // becomes 90, 1, 154 because 185 % 4 is 1.
    return { record.terrain, record.rotation % 4, record.object };
}

// Header plus one record per cell, numbered in the order that Records() expects. With a width or
// height of 0 there are no records and only the header is left.
std::string FullMap(int width, int height)
{
    std::vector<CellSpec> cells;
    cells.reserve(size_t(width * height));
    for (int n = 0; n < width * height; ++n)
        cells.push_back(RecordSpec(n));
    return MapBytes(width, height, cells);
}

// Record n lands on (n mod width + 1, n div width + 1); `cell` gives its value.
template<class CellOf>
Grid Records(int width, int height, CellOf cell)
{
    Grid grid;
    // Cells count from 1, so row 0 and column 0 are never listed and ExpectGrid() wants them zero.
    // With width 10, record 37 lands on (8, 4). A width of 0 skips the loop, so the modulo never
    // divides by zero.
    for (int n = 0; n < width * height; ++n)
        grid[{ n % width + 1, n / width + 1 }] = cell(n);
    return grid;
}

Grid FullGrid(int width, int height)
{
    return Records(width, height, [](int n) { return Stored(RecordSpec(n)); });
}

// The 10 x 10 map cut `cut` bytes into record 37.
Grid CutTenByTen(int cut)
{
    return Records(10, 10, [cut](int n) {
        if (n < 37)
            return Stored(RecordSpec(n));
        // With nothing of record 37 in the file, it reads just like the records after it.
        if (n > 37 || cut == 0)
            return PastTheEnd;
        Cell c = PastTheEnd;
        c.terrain = RecordSpec(n).terrain;
        // The rotation is byte 3 of a record, so it counts only once four bytes are present. A cut
        // of 1 gives 90, 2, 26 and a cut of 4 gives 90, 1, 26; the object, at byte 5, is missing
        // in both.
        if (cut > 3)
            c.rotation = RecordSpec(n).rotation % 4;
        return c;
    });
}

// Sets every byte the reader skips, in the header and in each record, to `value`.
std::string WithSkippedBytes(std::string bytes, char value)
{
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The reader uses bytes 0 and 4 of the 8-byte header, then bytes 0, 3 and 5 of each
        // 23-byte record. Byte 34, for example, is 26 past the header, and 26 % 23 = 3 makes it
        // the rotation of record 1. Testing i < 8 first keeps the unsigned i - 8 from wrapping
        // around.
        bool used = i < 8 ? (i == 0 || i == 4) : ((i - 8) % 23 == 0 || (i - 8) % 23 == 3 || (i - 8) % 23 == 5);
        if (!used)
            bytes[i] = value;
    }
    return bytes;
}

// 306 characters in all, yet each folder or file name stays at 104 or fewer, so the length of the
// whole path is what gets tested. It must be defined above LoadCases, which copies it during
// static initialisation.
std::string const LongPath = std::string(100, 'd') + "/" + std::string(100, 'e') + "/" + std::string(100, 'f') + ".map";

// The rows of the table fill these fields by position, so their order matters; `file` comes last
// so that a row can leave it out.
struct LoadCase {
    std::string name;
    std::string bytes;
    int32_t width;
    int32_t height;
    Grid cells;
    std::string file = "map.map"; // inside the test's folder
};

// The cut cases keep 8 + 23 * 37 = 859 bytes, which ends the file exactly before record 37, plus
// 0, 1 or 4 more. The height 0 cases append three records to a header that states none: only the
// first may be stored, at (1, 1), and the stated width and height must stay as they are.
LoadCase const LoadCases[] = {
    { "empty file", "", 26, 26, Records(26, 26, [](int) { return PastTheEnd; }) },
    { "header cut after byte 0", "\x05", 5, 26, Records(5, 26, [](int) { return PastTheEnd; }) },
    { "header only", MapBytes(2, 3).substr(0, 8), 2, 3, Records(2, 3, [](int) { return PastTheEnd; }) },
    { "10x10 cut before record 37", FullMap(10, 10).substr(0, 8 + 23 * 37), 10, 10, CutTenByTen(0) },
    { "10x10 cut after byte 0 of record 37", FullMap(10, 10).substr(0, 8 + 23 * 37 + 1), 10, 10, CutTenByTen(1) },
    { "10x10 cut after byte 3 of record 37", FullMap(10, 10).substr(0, 8 + 23 * 37 + 4), 10, 10, CutTenByTen(4) },
    { "width 3 height 0 reads one record", MapBytes(3, 0) + FullMap(3, 1).substr(8), 3, 0,
        { { { 1, 1 }, Stored(RecordSpec(0)) } } },
    { "width 0 height 0 reads one record", MapBytes(0, 0) + FullMap(3, 1).substr(8), 0, 0,
        { { { 1, 1 }, Stored(RecordSpec(0)) } } },
    { "one column", FullMap(1, 5), 1, 5, FullGrid(1, 5) },
    { "one row", FullMap(7, 1), 7, 1, FullGrid(7, 1) },
    { "trailing bytes ignored", FullMap(2, 2) + std::string(60, '\x09'), 2, 2, FullGrid(2, 2) },
    { "skipped bytes all 255", WithSkippedBytes(FullMap(4, 3), '\xff'), 4, 3, FullGrid(4, 3) },
    { "rotation is the byte modulo 4", MapBytes(3, 1, { { 9, 7, 1 }, { 9, 4, 2 }, { 9, 255, 3 } }), 3, 1,
        { { { 1, 1 }, { 9, 3, 1 } }, { { 2, 1 }, { 9, 0, 2 } }, { { 3, 1 }, { 9, 3, 3 } } } },
    { "bytes 10, 13 and 26 unchanged", MapBytes(3, 1, { { 10, 13, 26 }, { 13, 26, 10 }, { 26, 10, 13 } }), 3, 1,
        { { { 1, 1 }, { 10, 1, 26 } }, { { 2, 1 }, { 13, 2, 10 } }, { { 3, 1 }, { 26, 2, 13 } } } },
    { "full 220 x 220 grid", FullMap(220, 220), 220, 220, FullGrid(220, 220) },
    { "path longer than 255 characters", FullMap(3, 2), 3, 2, FullGrid(3, 2), LongPath },
};

// Compares the whole grid, row 0 and column 0 included.
void ExpectGrid(TMapData const& map, Grid const& expected)
{
    int wrong = 0;
    // The bounds are inclusive because cells count from 1: the last usable index is MaxCells
    // itself.
    for (int x = 0; x <= TMapData::MaxCells; ++x) {
        for (int y = 0; y <= TMapData::MaxCells; ++y) {
            auto it = expected.find({ x, y });
            Cell const want = it == expected.end() ? Cell {} : it->second;
            TMapCell const& got = map.Cells[x][y];
            if (Cell { got.Terrain, got.Rotation, got.ObjectId } == want)
                continue;
            // Details are printed for the first five wrong cells only, since one misplaced row can
            // spoil thousands; the final check still reports the full count.
            if (++wrong <= 5) {
                ADD_FAILURE() << "cell (" << x << ", " << y << ") is " << got.Terrain << ", " << got.Rotation << ", "
                              << got.ObjectId << "; expected " << want.terrain << ", " << want.rotation << ", "
                              << want.object;
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "cells that differ";
}

class MapReader : public ::testing::Test {
protected:
    void SetUp() override { platform::Application.Initialize("/opt/tools/a.b.exe", platform::MakeStderrFrontend()); }

    std::string Write(std::string const& name, std::string const& bytes)
    {
        std::string path = dir_ / name;
        // LongPath names two folders that do not exist yet. For a plain file name the parent is
        // the test's own folder, and creating a folder that exists is not an error.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFile(path, bytes);
        return path;
    }

    TempDir dir_;
    // Held on the heap because the grid has more than 48,000 cells, a heavy load for a stack
    // frame.
    std::unique_ptr<TMapData> map_ = std::make_unique<TMapData>();
};

}

// The other tests depend on this starting state: ExpectGrid() wants zero wherever no record was
// stored, which proves nothing unless a new map begins that way.
TEST_F(MapReader, NewMapIsAllZero)
{
    EXPECT_EQ(map_->MapWidth, 0);
    EXPECT_EQ(map_->MapHeight, 0);
    EXPECT_FALSE(map_->AcceptedRegion);
    EXPECT_EQ(map_->MiniMapBitmap, nullptr);
    for (TObjectSprite const& s : map_->ObjectSprites)
        EXPECT_TRUE(s.OffsetX == 0 && s.OffsetY == 0 && s.ImageIndex == 0);
    ExpectGrid(*map_, {});
}

TEST_F(MapReader, LoadsCraftedFiles)
{
    for (LoadCase const& c : LoadCases) {
        SCOPED_TRACE(c.name);
        // A new map for each case, so that cells stored by an earlier and larger case cannot show
        // up in a later one.
        auto map = std::make_unique<TMapData>();
        testing::internal::CaptureStderr();
        // A thrown exception is caught and recorded here, so the next line is still reached and
        // ends the capture of stderr before the following case starts another.
        EXPECT_NO_THROW(map->LoadFromFile(Write(c.file, c.bytes)));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(map->MapWidth, c.width);
        EXPECT_EQ(map->MapHeight, c.height);
        ExpectGrid(*map, c.cells);
    }
}

// Headers the 220 x 220 grid cannot hold are refused before any cell is stored.
TEST_F(MapReader, RefusesOversizeHeaders)
{
    struct Oversize {
        int width;
        int height;
    };
    // 221 is one past the limit, tried in each direction, and 255 is the most a header byte can
    // state. A width of 0 is refused when there are rows, whereas 0 x 0 is accepted in LoadCases.
    Oversize const cases[] = { { 221, 5 }, { 3, 255 }, { 220, 221 }, { 255, 255 }, { 0, 5 }, { 0, 1 } };
    for (Oversize const& c : cases) {
        std::string const stated = std::to_string(c.width) + " x " + std::to_string(c.height);
        SCOPED_TRACE(stated);
        // The extra 3 x 3 map puts non-zero bytes behind the header even for width 0, where
        // FullMap() writes no records. A reader that went on to store cells would therefore be
        // seen in the grid.
        std::string const path = Write("big.map", FullMap(c.width, c.height) + FullMap(3, 3));
        auto map = std::make_unique<TMapData>();
        try {
            map->LoadFromFile(path);
            ADD_FAILURE() << "no error raised";
        } catch (platform::Exception const& e) {
            EXPECT_EQ(std::string(e.what()),
                "Map file \"" + path + "\" states a map of " + stated + " cells; the limit is 220 x 220 cells, with at least 1 column");
        }
        // The refusal comes after the header is taken over, so the map keeps the stated size
        // although its grid stays empty.
        EXPECT_EQ(map->MapWidth, c.width);
        EXPECT_EQ(map->MapHeight, c.height);
        ExpectGrid(*map, {});
    }
}

// Reading this process's own memory at offset 0 fails with EIO on the first
// byte: a real read error, raised with the system's text.
TEST_F(MapReader, RaisesReadErrorWithSystemText)
{
    try {
        map_->LoadFromFile("/proc/self/mem");
        ADD_FAILURE() << "no error raised";
    } catch (map::MapError const& e) {
        EXPECT_STREQ(e.what(), "Unable to read file \"/proc/self/mem\": Input/output error");
        EXPECT_EQ(e.kind, map::MapError::Kind::Unreadable);
        EXPECT_EQ(e.error_number, EIO);
    }
    // A failed read must not pass for the end of the file: an empty file gives a width of 26,
    // while here the width stays 0.
    EXPECT_EQ(map_->MapWidth, 0);
    ExpectGrid(*map_, {});
}
