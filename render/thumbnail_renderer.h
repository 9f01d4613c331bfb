#pragma once
// Thumbnails: a described region picture, drawn at a smaller
// size from reduced artwork, never drawn whole and then shrunk.
#include "image/picture_encoder.h"
#include "map/map_model.h"
#include "render/region_description.h"

#include <cstdint>
#include <span>

namespace assets {
struct Artwork;
}

namespace render {

// Draws the described picture at width x height pixels, at most its
// full size, band by band in the encoder's order, and finishes the encoder.
// reduced is the artwork reduced for thumbnails (render/reduced_artwork.h).
// Each thumbnail pixel is the average of the full picture's pixels over the
// area it covers: the picture is drawn from the artwork reduced by the
// largest factor that keeps it at least as large as the thumbnail, and that
// is averaged down the rest of the way.
void EncodeThumbnail(map::Map const& map, assets::Artwork const& artwork, RegionPicture const& picture,
    std::span<uint8_t const> reduced, int width, int height, image::PictureEncoder& encoder);

}
