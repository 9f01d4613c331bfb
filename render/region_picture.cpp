/*
 * Hands a region's pixels to an encoder through a band-drawing callback.
 */
#include "render/region_picture.h"

#include "render/region_band.h"

namespace render {

void EncodeRegionPicture(
    map::Map const& map, assets::Artwork const& artwork, RegionPicture const& picture, image::PictureEncoder& encoder)
{
    // Some encoders take the bottom band first, so each band depends on top alone.
    image::EncodeInBands(picture.Width, picture.Height, picture.BandHeight, encoder,
        [&](image::TBitmap& band, int top) { DrawRegionBand(map, artwork, picture, band, top); });
}

}
