/*
 * Lays a map out as the bytes of its file and writes them through an AtomicFile.
 */
#include "map/map_writer.h"

#include "map/map_file_size.h"
#include "platform/atomic_file.h"

std::vector<uint8_t> MapFileBytes(map::Map const& map)
{
    // Starting from zeros leaves every byte that is not set below as 0.
    std::vector<uint8_t> bytes(CompleteMapFileSize(map.MapWidth, map.MapHeight), 0);
    bytes[0] = uint8_t(map.MapWidth);
    bytes[4] = uint8_t(map.MapHeight);
    size_t at = MapHeaderBytes;
    // The grid counts from 1. In a map 3 columns wide, cell x 1, y 2 is the fourth record, at 8 +
    // 3 * 23 = 77.
    for (int32_t y = 1; y <= map.MapHeight; ++y) {
        for (int32_t x = 1; x <= map.MapWidth; ++x, at += MapRecordBytes) {
            TMapCell const& cell = map.Cells[x][y];
            bytes[at] = uint8_t(cell.Terrain);
            bytes[at + 3] = uint8_t(cell.Rotation);
            bytes[at + 5] = uint8_t(cell.ObjectId);
        }
    }
    return bytes;
}

void SaveMapFile(map::Map const& map, std::string const& name)
{
    std::vector<uint8_t> const bytes = MapFileBytes(map);
    platform::AtomicFile file(name);
    file.Write(bytes);
    // Commit comes last, after all bytes are written.
    file.Commit();
}
