#include "platform/x11/dialog_icons.h"

#include <FL/Fl.H>
#include <FL/Fl_RGB_Image.H>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

struct Rgb {
    double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t)
{
    return { a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t };
}

// Both icons are a disc lit from the top left with a white sign on it.
constexpr double Centre = DialogIconSize / 2.0;
constexpr double Radius = Centre - 1.0;
constexpr Rgb White { 255, 255, 255 };

struct Palette {
    Rgb light, dark, rim;
};

Palette PaletteOf(DialogIcon icon)
{
    if (icon == DialogIcon::Error)
        return { { 236, 84, 66 }, { 178, 28, 22 }, { 120, 16, 12 } };
    return { { 86, 150, 232 }, { 28, 86, 176 }, { 16, 52, 118 } };
}

// Distance from p to the segment a-b.
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by)
{
    double const dx = bx - ax, dy = by - ay;
    double const t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// The white sign: a diagonal cross for errors, a dotted "i" for information.
bool InSign(DialogIcon icon, double x, double y)
{
    if (icon == DialogIcon::Error) {
        double const arm = 6.5, half_width = 2.0;
        return SegmentDistance(x, y, Centre - arm, Centre - arm, Centre + arm, Centre + arm) <= half_width
            || SegmentDistance(x, y, Centre - arm, Centre + arm, Centre + arm, Centre - arm) <= half_width;
    }
    bool const dot = std::hypot(x - Centre, y - 9.0) <= 2.4;
    bool const stem = SegmentDistance(x, y, Centre, 14.0, Centre, 23.5) <= 2.0;
    return dot || stem;
}

// The colour at one point of the icon.
Rgb Sample(DialogIcon icon, Palette const& palette, Rgb background, double x, double y)
{
    double const distance = std::hypot(x - Centre, y - Centre);
    if (distance > Radius)
        return background;
    if (distance > Radius - 1.2)
        return palette.rim;
    if (InSign(icon, x, y))
        return White;
    // Lighter towards the top left, where the light comes from.
    double const t = std::clamp(((x - 4) + (y - 4)) / (2.0 * (DialogIconSize - 8)), 0.0, 1.0);
    return Mix(palette.light, palette.dark, t);
}

}

std::unique_ptr<Fl_RGB_Image> MakeDialogIcon(DialogIcon icon, Fl_Color background)
{
    unsigned char br, bg, bb;
    Fl::get_color(background, br, bg, bb);
    Rgb const back { double(br), double(bg), double(bb) };
    Palette const palette = PaletteOf(icon);

    // Four by four samples a pixel smooth the edges.
    constexpr int Samples = 4;
    auto* pixels = new unsigned char[size_t(DialogIconSize) * DialogIconSize * 3];
    for (int py = 0; py < DialogIconSize; ++py) {
        for (int px = 0; px < DialogIconSize; ++px) {
            Rgb sum { 0, 0, 0 };
            for (int sy = 0; sy < Samples; ++sy) {
                for (int sx = 0; sx < Samples; ++sx) {
                    Rgb c = Sample(icon, palette, back, px + (sx + 0.5) / Samples, py + (sy + 0.5) / Samples);
                    sum = { sum.r + c.r, sum.g + c.g, sum.b + c.b };
                }
            }
            unsigned char* out = pixels + size_t(py * DialogIconSize + px) * 3;
            out[0] = static_cast<unsigned char>(std::lround(sum.r / (Samples * Samples)));
            out[1] = static_cast<unsigned char>(std::lround(sum.g / (Samples * Samples)));
            out[2] = static_cast<unsigned char>(std::lround(sum.b / (Samples * Samples)));
        }
    }
    auto image = std::make_unique<Fl_RGB_Image>(pixels, DialogIconSize, DialogIconSize, 3);
    // The image frees the pixels when it goes.
    image->alloc_array = 1;
    return image;
}

}
