#pragma once
// The region picture drawn band by band into any picture format.
#include "image/picture_encoder.h"
#include "map/map_model.h"
#include "render/region_description.h"

namespace assets {
struct Artwork;
}

namespace render {

// The described picture drawn band by band in the order the encoder takes
// its rows; then the encoder is finished.
void EncodeRegionPicture(
    map::Map const& map, assets::Artwork const& artwork, RegionPicture const& picture, image::PictureEncoder& encoder);

}
