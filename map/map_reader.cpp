#include "map/map_data.h"

#include "map/map_stream.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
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

}

void TMapData::LoadFromFile(std::string const& FileName)
{
    if (!platform::FileExists(FileName)) {
        platform::ShowPlainMessage("Can't load map file: \"" + FileName + "\" : File does not exist!");
        return;
    }

    platform::SequentialReader in(FileName);
    Read(in, FileName);
}

void TMapData::LoadFromStream(MapStream const& Stream)
{
    platform::SequentialReader in(Stream.name, Stream.bytes);
    Read(in, Stream.name);
}

// The map file: an 8-byte header (byte 0 the number of columns, byte 4 the
// number of rows), then one 23-byte record per cell, row by row. Of a record
// byte 0 is the terrain tile, byte 3 the rotation (its two lowest bits) and
// byte 5 the object id. Bytes past the end of the file read as 26.
void TMapData::Read(platform::SequentialReader& in, std::string const& FileName)
{
    uint8_t spare[RecordSize];
    uint8_t const* header = Next(in, HeaderSize, spare);
    MapWidth = header[0];
    int32_t const height = header[4];

    // The grid holds 220 x 220 cells, and a row of no columns never ends:
    // refuse such a header before any cell is stored.
    if (MapWidth > MaxCells || height > MaxCells || (MapWidth == 0 && height > 0)) {
        std::string const stated = std::to_string(MapWidth) + " x " + std::to_string(height);
        MapHeight = height;
        throw platform::EMapFormatError("Map file \"" + FileName + "\" states a map of " + stated
            + " cells; the limit is 220 x 220 cells, with at least 1 column");
    }
    MapHeight = height;

    // At least one record is read: the end test follows the first record.
    int32_t x = 1, y = 1;
    for (;;) {
        uint8_t const* record = Next(in, RecordSize, spare);
        TMapCell& cell = Cells[x][y];
        cell.Terrain = record[0];
        cell.Rotation = record[3] % 4;
        cell.ObjectId = record[5];
        if (x == MapWidth) {
            x = 0;
            ++y;
        }
        if (y > MapHeight)
            break;
        ++x;
    }

    in.Close();
}
