#include "tools/artgen/terrain/transitions.h"

#include "tools/artgen/noise.h"
#include "tools/artgen/terrain/materials.h"
#include "tools/artgen/terrain/transition_boundary.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

using tiles::Terrain;

// How high a terrain stands: the higher one of a pair has a rim lit on its
// upper-left side and casts a shadow to the lower right over the lower one.
int Height(Terrain t)
{
    switch (t) {
    case Terrain::Water:
    case Terrain::Lava: return 0;
    case Terrain::Sand:
    case Terrain::Earth: return 1;
    case Terrain::Grass:
    case Terrain::Paving:
    case Terrain::Planks: return 2;
    case Terrain::Rock: return 3;
    }
    return 0;
}

bool Laid(Terrain t) { return t == Terrain::Paving || t == Terrain::Planks; }

// How far the boundary wanders: laid paving and planks keep a steadier line.
double Wander(Terrain a, Terrain b)
{
    return Laid(a) || Laid(b) ? (a == Terrain::Planks || b == Terrain::Planks ? 0.4 : 0.8) : 1.0;
}

// The line of a tile: its pair's imagined shore, the edges' variants cut
// from one stretch of it one after another and the corners' from another,
// so that variants in a row continue one another.
Boundary LineOf(tiles::TileEntry const& e, Terrain a, Terrain b, uint32_t seed)
{
    Boundary line { e.kind, seed };
    line.shore = Hash(std::min(int(a), int(b)), std::max(int(a), int(b)), 0x5407Eu);
    double const first = e.kind == tiles::Kind::Edge ? 0 : e.kind == tiles::Kind::Outer ? 1000
                                                                                        : 2000;
    line.stretch = first + e.variant * line.RunLength();
    line.amplitude = Wander(a, b);
    return line;
}

struct Pair {
    tiles::TileEntry const& e;
    Terrain a, b;
    Boundary line;
    uint32_t seed;

    bool Has(Terrain t) const { return a == t || b == t; }

    // The boundary field, positive on terrain a's side, with blades of
    // grass reaching over the other terrain.
    double Field(double x, double y) const
    {
        double s = line.Field(x, y);
        if (Has(Terrain::Grass) && !Has(Terrain::Water)) {
            double const blade = ValueNoise(line.Run(x, y) / 1.1, s / 5, seed + 800);
            double const reach = blade * blade * blade * 5 * Boundary::Freedom(x, y, 2, 6);
            s += a == Terrain::Grass ? reach : -reach;
        }
        return s;
    }
    // Positive inside terrain t.
    double Inside(Terrain t, double x, double y) const { return t == a ? Field(x, y) : -Field(x, y); }
};

// Foam and wet sand follow the pair's imagined shore, so they continue from
// tile to tile and vary along a straight coast as the line does.
Rgbf WaterShore(Pair const& p, Rgbf col, double x, double y, double ws)
{
    double const along = p.line.Run(x, y);
    uint32_t const shore = p.line.shore;
    if (ws > 0) {
        // Lighter shallows, a broken line of foam on the shore and a fainter
        // one a little way out.
        col = Mix(col, { 70, 130, 150 }, (1 - SmoothStep(0, 7, ws)) * 0.45);
        double const out = 3.5 + 2.5 * ValueNoise(along / 11, 9.5, shore + 730);
        double const first = (1 - SmoothStep(0.3, 2.0, ws)) * SmoothStep(0.25, 0.5, ValueNoise(along / 2.2, ws / 2, shore + 700));
        double const second = (1 - SmoothStep(0, 0.9, std::fabs(ws - out))) * SmoothStep(0.45, 0.7, ValueNoise(along / 3, ws / 3, shore + 710));
        col = Mix(col, { 225, 238, 236 }, std::max(first * 0.9, second * 0.55));
    } else {
        // The wet shore is darker, in a band whose width the waves vary.
        double const wet = 2 + 3.5 * ValueNoise(along / 9, 7.5, shore + 720);
        col = Scale(col, 0.7 + 0.3 * SmoothStep(0, wet, -ws));
    }
    return col;
}

Rgbf LavaRim(Rgbf col, double ls)
{
    // The melt runs hottest against the bank, and the bank glows orange-red.
    if (ls > 0)
        return Mix(col, { 255, 205, 85 }, (1 - SmoothStep(0, 1.8, ls)) * 0.85);
    return Mix(col, { 232, 84, 18 }, (1 - SmoothStep(0.5, 5, -ls)) * 0.8);
}

// The higher terrain's rim: lit where it faces the top left, shaded where it
// faces away, and its shadow on the lower terrain to the lower right.
Rgbf Relief(Pair const& p, Rgbf col, double x, double y, Terrain high)
{
    double const hs = p.Inside(high, x, y);
    if (hs < 0) {
        double const cast = SmoothStep(-0.5, 0.5, p.Inside(high, x - 1.6, y - 1.6));
        return Scale(col, 1 - 0.3 * cast);
    }
    double const rim = 1 - SmoothStep(0.3, 2.2, hs);
    double const facing = Clamp01(0.5 + (p.Inside(high, x + 1, y + 1) - p.Inside(high, x - 1, y - 1)) * 0.3);
    double const strength = high == Terrain::Rock ? 75 : 30;
    return Add(col, rim * (facing - 0.4) * strength);
}

}

Rgbf PaintTransition(tiles::TileEntry const& e, double x, double y, uint32_t seed)
{
    Terrain const a = e.corners[tiles::NW];
    Terrain const b = e.corners[tiles::SE];
    Pair const p { e, a, b, LineOf(e, a, b, seed), seed };
    double const s = p.Field(x, y);

    // Natural ground mixes grain by grain along the line; laid ground does not.
    double const dither = Laid(a) || Laid(b) ? 0 : (Hash01(int32_t(std::floor(x)), int32_t(std::floor(y)), seed + 900) - 0.5) * 1.6;
    Rgbf const ca = PaintMaterial(a, x, y, seed, 0);
    Rgbf const cb = PaintMaterial(b, x, y, seed + 1, 0);
    Rgbf col = Mix(cb, ca, SmoothStep(-0.6, 0.6, s + dither * (1 - SmoothStep(0, 2.5, std::fabs(s)))));

    if (p.Has(Terrain::Water))
        return WaterShore(p, col, x, y, a == Terrain::Water ? s : -s);
    if (p.Has(Terrain::Lava))
        return LavaRim(col, a == Terrain::Lava ? s : -s);
    if (Height(a) != Height(b))
        col = Relief(p, col, x, y, Height(a) > Height(b) ? a : b);
    return col;
}

}
