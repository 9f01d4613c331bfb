#include "render/region_picture.h"

#include <algorithm>

void EncodeInBands(int width, int height, int band_height, image::PictureEncoder& encoder, DrawPictureBand const& draw)
{
    height = std::max(height, 1);
    band_height = std::clamp(band_height, 1, height);
    platform::TBitmap band;
    auto next = [&](int top, int bottom) {
        if (band.Empty() || band.Height() != bottom - top)
            band.SetSize(width, bottom - top);
        draw(band, top);
        encoder.Band(band);
    };
    if (encoder.BottomUp()) {
        for (int bottom = height; bottom > 0; bottom -= band_height)
            next(std::max(bottom - band_height, 0), bottom);
    } else {
        for (int top = 0; top < height; top += band_height)
            next(top, std::min(top + band_height, height));
    }
    encoder.Finish();
}

void EncodeRegionPicture(TMapData& map, image::PictureEncoder& encoder)
{
    TRegionPicture const& p = *map.RegionBitmap;
    EncodeInBands(p.Width, p.Height, p.BandHeight, encoder, [&map](platform::TBitmap& band, int top) { map.DrawRegionBand(band, top); });
}
