#pragma once
// Paved roads winding across the grassland between points far apart.
#include "tools/mapgen/landscape.h"

#include <cstdint>

namespace mapgen {

// Lays a few roads of paving, one grid point wide, through grass only (a
// road point's eight neighbours are grass or road), so that every cell a
// road touches holds grass and paving and nothing else. Larger maps get
// more roads; a map with little open grass may get none.
void LayRoads(Landscape& land, uint64_t seed);

}
