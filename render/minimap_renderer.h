#pragma once
// The mini-map: one pixel per cell, in the cell's terrain colour.
#include "image/bitmap.h"
#include "map/map_model.h"
#include "render/region_description.h"

#include <cstdint>

namespace assets {
struct Artwork;
}

namespace render {

// The map's mini-map, its last column and row left out.
image::TBitmap RenderMiniMap(map::Map const& map, assets::Artwork const& artwork);

// The mini-map's pixels of a rectangle, one a cell.
image::TBitmap RenderMiniMapOfRegion(map::Map const& map, assets::Artwork const& artwork, Rectangle const& r);

// Copies pixel (0, 0) of Bitmap to (X, Y) of MiniMap.
void DrawMiniMapCell(image::TBitmap& MiniMap, int32_t X, int32_t Y, image::TBitmap const& Bitmap);

}
