#pragma once
// Rivers: each lake drains to the sea along the cheapest way through low
// ground, winding a little, widening on its lower course.
#include "tools/mapgen/grid.h"

#include <cstdint>

namespace mapgen {

// Sets the points of every river to `water` in `level`. A lake is water that
// does not touch the map's border; the sea is water that does. Lakes farther
// from the sea than about half the map keep no river.
void CarveRivers(Grid& level, Grid const& elevation, uint64_t seed, int water);

}
