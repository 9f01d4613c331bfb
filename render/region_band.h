#pragma once
// Drawing rows of a described region picture. Nothing is changed but the
// band: any number of threads may draw one map at once.
#include "image/bitmap.h"
#include "map/map_model.h"
#include "render/region_description.h"

#include <cstdint>

namespace assets {
struct Artwork;
}

namespace render {

// Draws rows Top .. Top + Band.Height() - 1 of the picture into Band,
// exactly as they are in the whole picture.
void DrawRegionBand(map::Map const& map, assets::Artwork const& artwork, RegionPicture const& picture, image::TBitmap& Band, int32_t Top);

// Copies the 40 x 40 square at the top-left of Tile to (X, Y) of Band,
// whose top row is row Top of the region picture.
void DrawTile(image::TBitmap& Band, int32_t Top, int32_t X, int32_t Y, image::TBitmap const& Tile);

}
