#include "tools/mapgen/map_cells.h"

namespace mapgen {

namespace {

constexpr size_t HeaderSize = 8;
constexpr size_t RecordSize = 23;

}

std::string MapFileBytes(GeneratedMap const& map)
{
    std::string bytes(HeaderSize + RecordSize * map.cells.size(), '\0');
    bytes[0] = char(map.width);  // byte 0: columns; bytes 1-3 stay zero
    bytes[4] = char(map.height); // byte 4: rows; bytes 5-7 stay zero
    for (size_t i = 0; i < map.cells.size(); ++i) {
        char* record = bytes.data() + HeaderSize + RecordSize * i;
        record[0] = char(map.cells[i].terrain);  // byte 0: terrain tile number
        record[3] = char(map.cells[i].rotation); // byte 3: rotation 0..3
        record[5] = char(map.cells[i].object);   // byte 5: object id, 255 for none
        // bytes 1, 2, 4 and 6 to 22 are unused and stay zero
    }
    return bytes;
}

}
