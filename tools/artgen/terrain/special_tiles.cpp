/*
 * Computes the colour at a point for the tiles that are pictures rather than ground, from position
 * alone apart from the ground colour handed in. The warning sign rests on one depth function: its
 * sign separates face from ground, its size picks out outline and rim, and sampling it 1.5 pixels
 * up and left gives the cast shadow. The glow and the stone row return the default colour outside
 * their shapes.
 */
#include "tools/artgen/terrain/special_tiles.h"

#include "tools/artgen/noise.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

// The triangle's corners, symmetric about the turning column x = 19.
constexpr double ShadowShade = 0.8;
constexpr double ApexY = 3, BaseY = 34, HalfBase = 17.5, Centre = 19;

// Signed distance-like depth inside the triangle (positive inside).
double TriangleDepth(double x, double y)
{
    double const height = BaseY - ApexY;
    double const half_width_here = (y - ApexY) / height * HalfBase;
    // The last factor, 31 / 35.6, turns the horizontal gap to the slanted side into a
    // perpendicular distance. At (19, 20) the half width is 9.6, so side is about 8.4 and wins
    // over the 14 left to the base.
    double const side = (half_width_here - std::fabs(x - Centre)) * height / std::sqrt(height * height + HalfBase * HalfBase);
    return std::min(side, BaseY - y);
}

bool InExclamation(double x, double y)
{
    double const off = std::fabs(x - Centre);
    bool const bar = y > 12 && y < 25 && off < 2.2 - (y - 12) * 0.05;
    bool const dot = y > 27.5 && y < 31 && off < 1.8;
    return bar || dot;
}

}

// Must follow the same branches as PaintWarning, because callers solve for the ground colour from
// these weights.
double WarningGroundShare(double x, double y)
{
    if (TriangleDepth(x, y) > 0)
        return 0;
    return TriangleDepth(x - 1.5, y - 1.5) > 0 ? ShadowShade : 1;
}

Rgbf PaintWarning(double x, double y, Rgbf ground)
{
    double const d = TriangleDepth(x, y);
    if (d <= 0) {
        if (TriangleDepth(x - 1.5, y - 1.5) > 0)
            return Scale(ground, ShadowShade);
        return Add(ground, (Hash01(int32_t(std::floor(x)), int32_t(std::floor(y)), 5) - 0.5) * 6);
    }
    if (d < 1.1)
        return { 90, 60, 15 };
    if (InExclamation(x, y))
        return { 0, 0, 0 };
    // The yellow face is lit from the top left.
    double const light = Clamp01(0.5 + ((Centre - x) + (BaseY - y) * 0.6) / 40);
    Rgbf col = Mix({ 236, 180, 30 }, { 255, 232, 96 }, light);
    if (d < 2.6)
        col = Add(col, x < Centre ? 20 : -25);
    return col;
}

Rgbf PaintGlow(double x, double y)
{
    double const dx = (38 - x) / 26, dy = (38 - y) / 15;
    double const r = std::sqrt(dx * dx + dy * dy) + (Fbm(x / 3, y / 3, 41, 2) - 0.5) * 0.35;
    if (r >= 1)
        return {};
    // Squaring makes the glow fade quickly, yet a quarter of the colour remains at the rim: r =
    // 0.5 gives a factor of 0.44.
    double const k = (1 - r) * (1 - r);
    return Scale({ 190, 105, 45 }, 0.25 + 0.75 * k);
}

Rgbf PaintStoneRow(double x, double y)
{
    if (y < 33.5 || y > 37.5)
        return {};
    auto const c = Cells(x, y, 4.2, 71);
    if (c.f1 > 1.9 || (c.id % 5) == 0)
        return {};
    double const shade = Clamp01(0.5 + (Cells(x + 1, y + 1, 4.2, 71).f1 - Cells(x - 1, y - 1, 4.2, 71).f1) * 0.4);
    return Mix({ 70, 64, 56 }, { 200, 190, 160 }, shade);
}

}
