#pragma once
// What the generator writes for each cell, row by row from the top-left.
#include <cstdint>
#include <string>
#include <vector>

namespace mapgen {

constexpr uint8_t NoObject = 255;

struct MapCell {
    uint8_t terrain = 0;  // tile number
    uint8_t rotation = 0; // 0..3 quarter turns clockwise
    uint8_t object = NoObject;
};

struct GeneratedMap {
    int width = 0;
    int height = 0;
    std::vector<MapCell> cells; // width * height, row by row

    MapCell& At(int cx, int cy) { return cells[size_t(cy * width + cx)]; }
    MapCell const& At(int cx, int cy) const { return cells[size_t(cy * width + cx)]; }
};

// The map file's bytes: an 8-byte header and one 23-byte record per cell.
std::string MapFileBytes(GeneratedMap const& map);

}
