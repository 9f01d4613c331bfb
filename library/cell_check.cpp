/*
 * Describes a cell value that is out of range, and fails a whole map with TILESCRIBE_BAD_MAP at
 * the first such cell, going row by row.
 */
#include "library/error.h"
#include "library/map_handle.h"

namespace library {

// Tests terrain, then rotation, then object, and describes the first fault alone; an empty string
// means none. { 256, 4, 0 } reports just terrain 256.
std::string CellFault(tilescribe_cell const& c)
{
    if (c.terrain < 0 || c.terrain > 255)
        return "terrain " + std::to_string(c.terrain) + " is out of range 0..255";
    if (c.rotation < 0 || c.rotation > 3)
        return "rotation " + std::to_string(c.rotation) + " is out of range 0..3";
    if (c.object < 0 || c.object > 255)
        return "object " + std::to_string(c.object) + " is out of range 0..255";
    return "";
}

void CheckCells(tilescribe_map const& map)
{
    for (int32_t row = 0; row < map.height; ++row) {
        for (int32_t column = 0; column < map.width; ++column) {
            std::string const fault = CellFault(map.At(column, row));
            if (!fault.empty())
                Fail(TILESCRIBE_BAD_MAP, map.name + ": the cell of column " + std::to_string(column) + ", row " + std::to_string(row) + ": " + fault);
        }
    }
}

}
