#pragma once
#include "tools/mapgen/landscape.h"
#include "tools/mapgen/map_cells.h"

namespace mapgen {

// Gives every cell a tile and rotation whose corners match the landscape,
// varying among the matching variants by a hash of the cell, never the tile
// of the cell to the left or above where another fits; one-terrain
// tiles keep rotation 0. Raises std::runtime_error for
// a cell whose pattern no tile shows.
void ChooseTiles(GeneratedMap& map, Landscape const& land, tiles::TileCatalogue const& catalogue, uint64_t seed);

}
