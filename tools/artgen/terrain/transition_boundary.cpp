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

// Along runs from one side the line meets to the other: across the tile for
// an edge, about the corner for an arc (its pseudo-angle times ArcScale).
constexpr double ArcScale = Radius * 0.8;
double RunStartOf(tiles::Kind kind) { return kind == tiles::Kind::Edge ? SideLow : -ArcScale; }
double RunLengthOf(tiles::Kind kind) { return kind == tiles::Kind::Edge ? SideHigh - SideLow : 2 * ArcScale; }

// How far the imagined shore lies off a straight line at position q along
// it: broad bays and points with smaller wobbles along them.
double ShoreOffset(uint32_t shore, double q)
{
    double const broad = (ValueNoise(q / 17, 0.5, shore + 500) - 0.5) * 2;
    double const middle = (ValueNoise(q / 6.5, 3.5, shore + 510) - 0.5) * 2;
    return broad * 13 + middle * 4;
}

// The shore's course over the tile's stretch, less the straight line between
// its two ends, so that it leaves and meets the sides at the fixed points.
double CourseOffset(uint32_t shore, double stretch, double t, double length)
{
    double const start = ShoreOffset(shore, stretch), end = ShoreOffset(shore, stretch + length);
    return ShoreOffset(shore, stretch + t * length) - (start + (end - start) * t);
}

// Keeps a large offset inside the tile: about v while small, never beyond limit.
double SoftLimit(double v, double limit) { return v / (1 + std::fabs(v) / limit); }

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
    double const t = Clamp01((Along(x, y) - RunStartOf(kind)) / RunLengthOf(kind));
    double const course = SoftLimit(CourseOffset(shore, stretch, t, RunLengthOf(kind)), 18);
    double const small = (Fbm(x / 2.5, y / 2.5, seed + 600, 2) - 0.5) * 2;
    double const wander = (course * Freedom(x, y, 1.5, 9) + small * 1.3 * Freedom(x, y, 1.5, 5)) * amplitude;
    return Plain(kind, x, y) + wander;
}

double Boundary::RunLength() const { return RunLengthOf(kind); }

double Boundary::Run(double x, double y) const { return stretch + Along(x, y) - RunStartOf(kind); }

double Boundary::Along(double x, double y) const
{
    if (kind == tiles::Kind::Edge)
        return x;
    // A pseudo-angle about the arc's corner, scaled to pixels of arc length.
    double const cx = kind == tiles::Kind::Outer ? SideLow : SideHigh;
    double const dx = std::fabs(x - cx), dy = std::fabs(y - cx);
    return dx + dy > 0 ? (dx - dy) / (dx + dy) * ArcScale : 0;
}

}
