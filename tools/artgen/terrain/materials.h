#pragma once
// The ground textures, each a function on the plane (pixel units, y down).
// Light falls from the top left: surfaces rising towards the top left are
// lit, shadows fall to the lower right.
#include "tools/artgen/colour.h"
#include "tools/common/tile_catalogue.h"

#include <cstdint>

namespace artgen {

// The colour of terrain t at (x, y). seed varies the texture; variant picks
// sparse extras (flowers, dry patches, pebbles) that keep the material's
// overall colour, so variants join without a seam.
Rgbf PaintMaterial(tiles::Terrain t, double x, double y, uint32_t seed, int variant);

}
