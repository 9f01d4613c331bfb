#pragma once
// A tile painted as a function on the plane, sampled on the 42 x 42 pixels
// that the four orientations need, and the orientations cut from it.
//
// Picture pixel (x, y) runs from -2 to 39. Orientation 0 shows x, y in 0..39.
// The others turn the picture clockwise about the pixel corner (19, 19):
// orientation 1 shows at (x, y) the picture pixel (y, 37 - x), orientation 2
// (37 - x, 37 - y), orientation 3 (37 - y, x). Their two-pixel band at the
// right or bottom thus shows picture rows or columns -1 and -2: more of the
// same picture.
#include "tools/artgen/colour.h"
#include "tools/artgen/xpm_writer.h"

#include <array>
#include <vector>

namespace artgen {

constexpr int PictureMin = -2;
constexpr int PictureSpan = 42;
constexpr int TileSize = 40;

struct Picture {
    std::vector<Rgbf> pixels = std::vector<Rgbf>(size_t(PictureSpan) * PictureSpan);
    Rgbf& At(int x, int y) { return pixels[size_t((y - PictureMin) * PictureSpan + (x - PictureMin))]; }
    Rgbf const& At(int x, int y) const { return pixels[size_t((y - PictureMin) * PictureSpan + (x - PictureMin))]; }
};

// Fills a picture from a function of the pixel centre (x + 0.5, y + 0.5).
template<typename Paint>
Picture PaintPicture(Paint const& paint)
{
    Picture p;
    for (int y = PictureMin; y < PictureMin + PictureSpan; ++y)
        for (int x = PictureMin; x < PictureMin + PictureSpan; ++x)
            p.At(x, y) = paint(x + 0.5, y + 0.5);
    return p;
}

// The picture pixel that orientation r shows at tile pixel (x, y).
inline void PicturePixelFor(int rotation, int x, int y, int& px, int& py)
{
    switch (rotation) {
    // clang-format off
    case 0: px = x, py = y; break;
    case 1: px = y, py = 37 - x; break;
    case 2: px = 37 - x, py = 37 - y; break;
    default: px = 37 - y, py = x; break;
        // clang-format on
    }
}

// The 40 x 40 pixels of orientation r, top row first, rounded to 8 bits.
std::vector<Rgb> CutOrientation(Picture const& picture, int rotation);

// The mean colour of the four orientations before quantisation.
Rgbf OrientationMean(Picture const& picture);

}
