#include "render/region_picture.h"

#include <algorithm>

void EncodeRegionPicture(TMapData& map, image::PictureEncoder& encoder)
{
    TRegionPicture const& p = *map.RegionBitmap;
    int const height = std::max(p.Height, 1);
    int const band_height = std::clamp(p.BandHeight, 1, height);
    platform::TBitmap band;
    auto draw = [&](int top, int bottom) {
        if (band.Empty() || band.Height() != bottom - top)
            band.SetSize(p.Width, bottom - top);
        map.DrawRegionBand(band, top);
        encoder.Band(band);
    };
    if (encoder.BottomUp()) {
        for (int bottom = height; bottom > 0; bottom -= band_height)
            draw(std::max(bottom - band_height, 0), bottom);
    } else {
        for (int top = 0; top < height; top += band_height)
            draw(top, std::min(top + band_height, height));
    }
    encoder.Finish();
}
