#include "tools/artgen/terrain/transition_boundary.h"

#include "tools/artgen/noise.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

constexpr double Cross = 19;
constexpr double SideLow = -1, SideHigh = 39;
constexpr double Radius = Cross - SideLow;

double DistanceFromSides(double v) { return std::max(0.0, std::min(v - SideLow, SideHigh - v) - 1); }

double Distance(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

// The undisplaced field: positive on the nw terrain's side.
double Plain(tiles::Kind kind, double x, double y)
{
    switch (kind) {
    case tiles::Kind::Edge: return Cross - y;
    case tiles::Kind::Outer: return Radius - Distance(x - SideLow, y - SideLow);
    default: return Distance(x - SideHigh, y - SideHigh) - Radius;
    }
}

}

double Boundary::Freedom(double x, double y, double near, double far)
{
    return SmoothStep(near, far, std::min(DistanceFromSides(x), DistanceFromSides(y)));
}

double Boundary::Field(double x, double y) const
{
    // Broad bays and points, then smaller wobbles along them, each from one
    // octave of value noise stretched to -1..1.
    // Every tile's line bows one way or the other, its deepest point off
    // the middle by a random amount, so rows of tiles make an uneven coast.
    double const run = kind == tiles::Kind::Edge ? (x - Cross) / Radius : Along(x, y) / (Radius * 0.8);
    double const skew = (Hash01(2, 0, seed + 490) - 0.5) * 1.4;
    double const bow = (Hash(0, 0, seed + 490) % 2 ? 1 : -1) * (0.35 + 0.45 * Hash01(1, 0, seed + 490)) * (1 + skew * run);
    double const broad = bow + (ValueNoise(x / 15, y / 15, seed + 500) - 0.5) * 1.6;
    double const middle = (ValueNoise(x / 6, y / 6, seed + 510) - 0.5) * 2;
    double const small = (Fbm(x / 2.5, y / 2.5, seed + 600, 2) - 0.5) * 2;
    double const wander = (broad * 11 * Freedom(x, y, 2, 16) + middle * 3.5 * Freedom(x, y, 2, 9) + small * 1.3 * Freedom(x, y, 1.5, 5))
        * amplitude;
    return Plain(kind, x, y) + wander;
}

double Boundary::Along(double x, double y) const
{
    if (kind == tiles::Kind::Edge)
        return x;
    // A pseudo-angle about the arc's corner, scaled to pixels of arc length.
    double const cx = kind == tiles::Kind::Outer ? SideLow : SideHigh;
    double const dx = std::fabs(x - cx), dy = std::fabs(y - cx);
    return dx + dy > 0 ? (dx - dy) / (dx + dy) * Radius * 0.8 : 0;
}

}
