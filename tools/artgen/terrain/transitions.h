#pragma once
// Tiles where two terrains meet along an edge or around a corner.
#include "tools/artgen/colour.h"
#include "tools/common/tile_catalogue.h"

#include <cstdint>

namespace artgen {

// The colour at (x, y) of an edge, outer or inner tile. The boundary meets
// every side it crosses at 19 pixels from the side's top or left end, running
// square to the side there, in the picture and in all of its turns.
Rgbf PaintTransition(tiles::TileEntry const& e, double x, double y, uint32_t seed);

}
