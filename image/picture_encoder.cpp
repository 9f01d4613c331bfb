/*
 * Feeds a picture to an encoder, whole or in drawn bands, then finishes it. One bitmap serves for
 * the bands, resized only when their height changes.
 */
#include "image/picture_encoder.h"

#include <algorithm>

namespace image {

void EncodeWhole(TBitmap const& picture, PictureEncoder& encoder)
{
    encoder.Band(picture);
    encoder.Finish();
}

void EncodeInBands(int width, int height, int band_height, PictureEncoder& encoder, DrawBand const& draw)
{
    // The clamp needs a height of at least 1, and a band of at least one row keeps the loops
    // advancing.
    height = std::max(height, 1);
    band_height = std::clamp(band_height, 1, height);
    TBitmap band;
    auto next = [&](int top, int bottom) {
        if (band.Empty() || band.Height() != bottom - top)
            band.SetSize(width, bottom - top);
        draw(band, top);
        encoder.Band(band);
    };
    if (encoder.BottomUp()) {
        // Height 10 in bands of 4 gives rows 6-9, 2-5, then 0-1.
        for (int bottom = height; bottom > 0; bottom -= band_height)
            next(std::max(bottom - band_height, 0), bottom);
    } else {
        for (int top = 0; top < height; top += band_height)
            next(top, std::min(top + band_height, height));
    }
    encoder.Finish();
}

}
