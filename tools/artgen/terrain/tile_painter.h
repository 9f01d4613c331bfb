#pragma once
// Paints the picture of one catalogue entry.
#include "tools/artgen/terrain/tile_picture.h"
#include "tools/common/tile_catalogue.h"

namespace artgen {

// The picture of entry e. Ground textures and transitions come from
// materials.h; the warning sign, the black tiles and their features from
// special_tiles.h.
Picture PaintTile(tiles::TileEntry const& e);

}
