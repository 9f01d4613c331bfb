#include "map/map_data.h"

#include <cstdlib>
#include <new>

TMapData::CellColumn* TMapData::NewGrid()
{
    // calloc's memory reads as zero without being written: the cells are
    // all 0 and no page is touched until a cell is stored.
    void* grid = std::calloc(MaxCells + 1, sizeof(CellColumn));
    if (!grid)
        throw std::bad_alloc();
    return static_cast<CellColumn*>(grid);
}

void TMapData::FreeGrid::operator()(CellColumn* grid) const
{
    std::free(grid);
}
