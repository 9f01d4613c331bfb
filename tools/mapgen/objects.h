#pragma once
#include "tools/mapgen/landscape.h"
#include "tools/mapgen/map_cells.h"

namespace mapgen {

// Puts objects on the land: forests in clusters of noise, wheat fields in
// rectangles, and scattered bushes, flowers, stones, logs, palms and cacti,
// each on ground that suits it and never next to water or lava. Cells
// without an object keep 255.
void PlaceObjects(GeneratedMap& map, Landscape const& land, uint64_t seed);

}
