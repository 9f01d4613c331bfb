/*
 * Cuts the 8-bit orientations out of a floating-point picture and averages them.
 */
#include "tools/artgen/terrain/tile_picture.h"

namespace artgen {

namespace {

// Clamps before rounding to nearest, since tints and lighting can push a channel outside 0..255;
// 99.5 becomes 100.
uint8_t ToByte(double v)
{
    if (v <= 0)
        return 0;
    if (v >= 255)
        return 255;
    return uint8_t(v + 0.5);
}

}

std::vector<Rgb> CutOrientation(Picture const& picture, int rotation)
{
    std::vector<Rgb> out(TileSize * TileSize);
    for (int y = 0; y < TileSize; ++y)
        for (int x = 0; x < TileSize; ++x) {
            int px = 0, py = 0;
            PicturePixelFor(rotation, x, y, px, py);
            Rgbf const c = picture.At(px, py);
            out[size_t(y * TileSize + x)] = { ToByte(c.r), ToByte(c.g), ToByte(c.b) };
        }
    return out;
}

// Averages the rounded cuts, not the raw picture, so clamped channels and pixels that only some
// orientations show count as they appear.
Rgbf OrientationMean(Picture const& picture)
{
    Rgbf sum;
    for (int r = 0; r < 4; ++r)
        for (Rgb c : CutOrientation(picture, r))
            sum = Add(sum, Rgbf { double(c.r), double(c.g), double(c.b) });
    return Scale(sum, 1.0 / (4 * TileSize * TileSize));
}

}
