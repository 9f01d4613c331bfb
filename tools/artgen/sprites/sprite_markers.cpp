// The markers: flat, bright signals rather than scenery.
#include "tools/artgen/sprites/sprite_models.h"

#include <cmath>
#include <cstdlib>

namespace artgen {

namespace {

Rgb const SignalRed { 218, 32, 28 };
Rgb const EdgeRed { 150, 18, 16 };

// Starts fully transparent, so painters set just the pixels they cover.
PaintedImage Blank(int w, int h)
{
    PaintedImage p;
    p.width = w;
    p.height = h;
    p.colour.assign(size_t(w * h), Rgb {});
    p.kind.assign(size_t(w * h), PixelKind::Transparent);
    return p;
}

// There is no bounds check; the callers loop over the picture's own pixels.
void Put(PaintedImage& p, int x, int y, PixelKind kind, Rgb c = {})
{
    size_t const i = size_t(y * p.width + x);
    p.kind[i] = kind;
    p.colour[i] = c;
}

// Fills the sign's face (inside(x, y)) red with a darker rim, then lays a
// solid black bar across its middle.
template<typename Inside>
PaintedImage Sign(int w, int h, Inside inside, int bar_left, int bar_right, int bar_top, int bar_bottom)
{
    PaintedImage p = Blank(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!inside(x, y))
                continue;
            // The neighbours may lie one pixel outside the picture, so inside must accept such
            // coordinates and return false for them. That also gives the rim along the picture's
            // edge.
            bool const rim = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            bool const bar = x >= bar_left && x <= bar_right && y >= bar_top && y <= bar_bottom;
            // Bar pixels count by their kind; the quantiser doesn't read the colour stored with
            // them.
            Put(p, x, y, bar ? PixelKind::Black : PixelKind::Opaque, rim ? EdgeRed : SignalRed);
        }
    }
    return p;
}

}

PaintedImage OctagonMarker(int w, int h)
{
    // For 15 by 15 the centre is 7 and r is 7.49. The factor 1.42, about the square root of 2,
    // cuts the corners where dx + dy exceeds 10.6.
    double const cx = (w - 1) / 2.0, cy = (h - 1) / 2.0, r = std::min(w, h) / 2.0 - 0.01;
    auto inside = [=](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return false;
        double const dx = std::abs(x - cx), dy = std::abs(y - cy);
        return dx + dy <= r * 1.42 && dx <= r && dy <= r;
    };
    // With h = 20 the bar is 4 rows thick, from 8 to 11.
    int const bar = std::max(2, h / 5);
    return Sign(w, h, inside, w / 5, w - 1 - w / 5, h / 2 - bar / 2, h / 2 - bar / 2 + bar - 1);
}

PaintedImage RectangleMarker(int w, int h)
{
    // The board's corners are clipped by one pixel.
    auto inside = [=](int x, int y) {
        bool const corner = (x == 0 || x == w - 1) && (y == 0 || y == h - 1);
        return x >= 0 && y >= 0 && x < w && y < h && !corner;
    };
    // With h = 12 the bar covers rows 5 to 7.
    int const bar = std::max(2, h / 4);
    return Sign(w, h, inside, 4, w - 5, h / 2 - bar / 2, h / 2 - bar / 2 + bar - 1);
}

PaintedImage Cross(int w, int h)
{
    PaintedImage p = Blank(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Horizontal distances to the two diagonals. Each stroke is five pixels across: three
            // bright ones between two darker edges.
            int const a = std::abs(x - y), b = std::abs(x + y - (w - 1));
            if (std::min(a, b) <= 2)
                Put(p, x, y, PixelKind::Opaque, std::min(a, b) == 2 ? EdgeRed : SignalRed);
        }
    }
    return p;
}

}
