#include "render/region_picture.h"

void EncodeRegionPicture(TMapData& map, image::PictureEncoder& encoder)
{
    TRegionPicture const& p = *map.RegionBitmap;
    image::EncodeInBands(p.Width, p.Height, p.BandHeight, encoder, [&map](image::TBitmap& band, int top) { map.DrawRegionBand(band, top); });
}
