#include "map/map_reader.h"

#include "map/map_stream.h"
#include "platform/files.h"

#include <string>

namespace {

constexpr size_t HeaderSize = 8, RecordSize = 23;

// The next count bytes (at most a record's): straight from the reader's
// buffer where it holds them all, otherwise read byte by byte into spare,
// across a refill or past the end.
uint8_t const* Next(platform::SequentialReader& in, size_t count, uint8_t (&spare)[RecordSize])
{
    if (uint8_t const* bytes = in.Take(count))
        return bytes;
    for (size_t i = 0; i < count; ++i)
        spare[i] = in.ReadByte();
    return spare;
}

// The map file: an 8-byte header (byte 0 the number of columns, byte 4 the
// number of rows), then one 23-byte record per cell, row by row. Of a record
// byte 0 is the terrain tile, byte 3 the rotation (its two lowest bits) and
// byte 5 the object id. Bytes past the end of the file read as 26.
void Read(map::Map& map, platform::SequentialReader& in, std::string const& FileName)
{
    uint8_t spare[RecordSize];
    uint8_t const* header = Next(in, HeaderSize, spare);
    map.MapWidth = header[0];
    map.MapHeight = header[4];

    // The grid holds 220 x 220 cells, and a row of no columns never ends:
    // refuse such a header before any cell is stored.
    if (map.MapWidth > map::Map::MaxCells || map.MapHeight > map::Map::MaxCells || (map.MapWidth == 0 && map.MapHeight > 0)) {
        std::string const stated = std::to_string(map.MapWidth) + " x " + std::to_string(map.MapHeight);
        throw map::MapError(map::MapError::Kind::NotAMap, FileName,
            "Map file \"" + FileName + "\" states a map of " + stated + " cells; the limit is 220 x 220 cells, with at least 1 column");
    }

    // At least one record is read: the end test follows the first record.
    int32_t x = 1, y = 1;
    for (;;) {
        uint8_t const* record = Next(in, RecordSize, spare);
        TMapCell& cell = map.Cells[x][y];
        cell.Terrain = record[0];
        cell.Rotation = record[3] % 4;
        cell.ObjectId = record[5];
        if (x == map.MapWidth) {
            x = 0;
            ++y;
        }
        if (y > map.MapHeight)
            break;
        ++x;
    }

    in.Close();
}

}

void map::ReadMap(Map& map, std::string const& FileName)
{
    // A folder opens on some systems and fails only at its first read: it is
    // told apart, as a missing file is, before anything is opened.
    platform::FileLookup const found = platform::LookUpFile(FileName);
    if (found.kind != platform::FileLookup::Kind::File) {
        MapError::Kind const kind = found.kind == platform::FileLookup::Kind::Folder ? MapError::Kind::Folder : MapError::Kind::Missing;
        throw MapError(kind, FileName, "Unable to open file \"" + FileName + "\": " + platform::SystemErrorText(found.error_number),
            found.error_number);
    }
    try {
        platform::SequentialReader in(FileName);
        Read(map, in, FileName);
    } catch (platform::EInOutError const& e) {
        throw MapError(MapError::Kind::Unreadable, FileName, e.what(), e.error_number);
    }
}

void map::ReadMap(Map& map, MapStream const& Stream)
{
    platform::SequentialReader in(Stream.name, Stream.bytes);
    Read(map, in, Stream.name);
}
