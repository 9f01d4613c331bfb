#include "tools/artgen/transitions.h"

#include "tools/artgen/materials.h"
#include "tools/artgen/noise.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

using tiles::Kind;
using tiles::Terrain;

// Where the boundary crosses a side, and the picture's side lines: the turned
// orientations show the picture's columns and rows -2..37, orientation 0
// shows 0..39, so the sides lie at -2..0 and 38..40.
constexpr double Cross = 19;

double DistanceFromSides(double v)
{
    double const d = std::min(std::fabs(v + 1), std::fabs(v - 39)) - 1;
    return d < 0 ? 0 : d;
}

// Signed distance to a quarter plane with a rounded corner: positive inside
// {u > 0, v > 0}.
double RoundedQuarter(double u, double v, double radius)
{
    double const qx = radius - u, qy = radius - v;
    double const outside = std::sqrt(std::max(qx, 0.0) * std::max(qx, 0.0) + std::max(qy, 0.0) * std::max(qy, 0.0));
    return -(outside + std::min(std::max(qx, qy), 0.0) - radius);
}

// Positive on the side of the first terrain (nw corner), before wiggling.
double BaseField(Kind kind, double x, double y, double radius)
{
    switch (kind) {
    case Kind::Edge: return Cross - y;
    case Kind::Outer: return RoundedQuarter(Cross - x, Cross - y, radius);
    default: return -RoundedQuarter(x - Cross, y - Cross, radius);
    }
}

bool Involves(tiles::TileEntry const& e, Terrain t) { return e.corners[tiles::NW] == t || e.corners[tiles::SE] == t; }

}

Rgbf PaintTransition(tiles::TileEntry const& e, double x, double y, uint32_t seed)
{
    Terrain const a = e.corners[tiles::NW];
    Terrain const b = e.corners[tiles::SE];
    // A rounded inner corner leaves little room for its second terrain.
    double const radius = e.kind == Kind::Inner ? 5 + e.variant * 2 : 9 + e.variant * 3;
    // The wiggle fades out near the sides so that the crossing points hold.
    double const taper = SmoothStep(1, 9, std::min(DistanceFromSides(x), DistanceFromSides(y)));
    double const edge_taper = 0.35 + 0.65 * taper;
    double const wiggle = (Fbm(x / 8, y / 8, seed + 500, 3) - 0.5) * 18 * taper;
    double const fine = (Fbm(x / 1.6, y / 1.6, seed + 600, 2) - 0.5) * 2.6 * edge_taper;
    double const s = BaseField(e.kind, x, y, radius) + wiggle + fine;

    Rgbf const ca = PaintMaterial(a, x, y, seed, 0);
    Rgbf const cb = PaintMaterial(b, x, y, seed + 1, 0);
    Rgbf col = Mix(cb, ca, SmoothStep(-0.7, 0.7, s));

    if (a == Terrain::Water) {
        // Shallows lighten towards the shore, the wet shore darkens, and
        // foam rides on the line between them.
        double const shore = s - fine; // foam follows the smooth line
        if (s > 0) {
            col = Mix(col, { 70, 130, 150 }, (1 - SmoothStep(0, 7, s)) * 0.55);
            double const foam = (1 - SmoothStep(0.3, 2.2, shore)) * SmoothStep(0.25, 0.55, ValueNoise(x * 0.7, y * 0.7, seed + 700));
            col = Mix(col, { 225, 238, 236 }, foam * 0.85);
        } else {
            col = Scale(col, 0.78 + 0.22 * SmoothStep(0, 3, -s));
        }
    }
    if (Involves(e, Terrain::Lava)) {
        // The ground next to lava glows.
        double const lava_side = b == Terrain::Lava ? -s : s;
        if (lava_side < 0)
            col = Mix(col, { 210, 90, 30 }, (1 - SmoothStep(0, 3, -lava_side)) * 0.5);
    }
    if (a == Terrain::Grass || b == Terrain::Grass) {
        // Grass stands a little above its neighbour: a soft shadow on the
        // lower-right side of the boundary, lit blades on the upper left.
        double const grass_side = a == Terrain::Grass ? s : -s;
        if (grass_side < 0)
            col = Scale(col, 0.8 + 0.2 * SmoothStep(0, 2.5, -grass_side));
    }
    return col;
}

}
