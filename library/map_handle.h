#pragma once
// What a tilescribe_map is: the cells as the caller reads and writes them in
// place, row by row, and the name its messages give it.
#include "tilescribe/tilescribe.h"

#include <string>
#include <vector>

struct tilescribe_map {
    std::string name; // the file it was read from, or what made it
    int32_t width = 0, height = 0;
    std::vector<tilescribe_cell> cells; // width * height, row by row

    tilescribe_cell const& At(int32_t column, int32_t row) const { return cells[size_t(row) * size_t(width) + size_t(column)]; }
    tilescribe_cell& At(int32_t column, int32_t row) { return cells[size_t(row) * size_t(width) + size_t(column)]; }
};

namespace library {

// Refuses, as TILESCRIBE_BAD_MAP naming the first such cell, a map whose
// cells were given values out of range through the pointer.
void CheckCells(tilescribe_map const& map);

// The message's phrase for a value out of range, or "" when the cell is good.
std::string CellFault(tilescribe_cell const& cell);

}
