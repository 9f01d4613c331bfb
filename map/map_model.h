#pragma once
// The in-memory map as plain data: a grid of up to 220 x 220 cells and the
// object sprite table. Nothing in map/ draws, shows a message or ends the
// program: reading raises map::MapError, and render/ draws a const map.
#include <cstdint>
#include <memory>

struct TMapCell {
    int32_t Terrain = 0;  // tile number 0..255, in every tile set and the mini-map colours
    int32_t Rotation = 0; // 0..3: which tile set draws the cell
    int32_t ObjectId = 0; // 0..255; 255 means no object
};

struct TObjectSprite {
    int32_t OffsetX = 0;    // from the cell square's left edge to the sprite's
    int32_t OffsetY = 0;    // from the cell square's top edge to the sprite's
    int32_t ImageIndex = 0; // entry of the sprite list; 255 is an invisible pixel
};

namespace map {

struct Map {
    static constexpr int MaxCells = 220;
    using CellColumn = TMapCell[MaxCells + 1];
    struct FreeGrid {
        void operator()(CellColumn* grid) const;
    };

    // Cells[x][y]: x (column) 1..220, y (row) 1..220; column 0 and row 0
    // exist but are never used. All cells start at 0. The grid's memory comes
    // zeroed from the system, so that a small map touches only the pages of
    // its own cells, not all 586 KB.
    std::unique_ptr<CellColumn[], FreeGrid> Cells { NewGrid() };
    int32_t MapWidth = 0;
    int32_t MapHeight = 0;
    TObjectSprite ObjectSprites[256] {};

private:
    static CellColumn* NewGrid();
};

// Fills the map's ObjectSprites with the built-in table.
void InitObjectSprites(Map& map);

}
