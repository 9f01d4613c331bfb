#pragma once
// Pictures written as BMP files that appear only whole.
#include "image/bitmap.h"
#include "map/map_model.h"
#include "render/region_description.h"

#include <string>

namespace assets {
struct Artwork;
}

namespace render {

// The described region picture drawn band by band, bottom band first as the
// file stores its rows, each band written as soon as it is drawn.
void SaveRegionBitmap(
    map::Map const& map, assets::Artwork const& artwork, RegionPicture const& picture, std::string const& FileName);

// A picture already drawn whole.
void SaveBitmapFile(image::TBitmap const& picture, std::string const& FileName);

}
