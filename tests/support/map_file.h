#pragma once
// Builds map files for tests: an 8-byte header, then 23-byte cell records.
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct CellSpec {
    uint8_t terrain = 0;
    uint8_t rotation = 0;
    uint8_t object = 255;
};

// Cells row by row; missing cells are terrain 0, rotation 0, no object.
inline std::string MapBytes(int width, int height, std::vector<CellSpec> const& cells = {})
{
    std::string bytes(8, '\0');
    bytes[0] = char(width);
    bytes[4] = char(height);
    for (int i = 0; i < width * height; ++i) {
        CellSpec c = i < int(cells.size()) ? cells[size_t(i)] : CellSpec {};
        std::string record(23, '\0');
        record[0] = char(c.terrain);
        record[3] = char(c.rotation);
        record[5] = char(c.object);
        bytes += record;
    }
    return bytes;
}

}
