#include "map/map_model.h"

#include <cstdlib>
#include <new>

namespace map {

Map::CellColumn* Map::NewGrid()
{
    // calloc's memory reads as zero without being written: the cells are
    // all 0 and no page is touched until a cell is stored.
    void* grid = std::calloc(MaxCells + 1, sizeof(CellColumn));
    if (!grid)
        throw std::bad_alloc();
    return static_cast<CellColumn*>(grid);
}

void Map::FreeGrid::operator()(CellColumn* grid) const
{
    std::free(grid);
}

}
