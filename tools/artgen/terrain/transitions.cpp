#include "tools/artgen/terrain/transitions.h"

#include "tools/artgen/terrain/materials.h"
#include "tools/artgen/noise.h"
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
double Wander(Terrain a, Terrain b, int variant)
{
    double const k = Laid(a) || Laid(b) ? (a == Terrain::Planks || b == Terrain::Planks ? 0.4 : 0.8) : 1.0;
    return k * (0.85 + 0.15 * variant);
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
            double const blade = ValueNoise(line.Along(x, y) / 1.1, s / 5, seed + 800);
            double const reach = blade * blade * blade * 5 * Boundary::Freedom(x, y, 2, 6);
            s += a == Terrain::Grass ? reach : -reach;
        }
        return s;
    }
    // Positive inside terrain t.
    double Inside(Terrain t, double x, double y) const { return t == a ? Field(x, y) : -Field(x, y); }
};

Rgbf WaterShore(Pair const& p, Rgbf col, double x, double y, double ws)
{
    if (ws > 0) {
        // Lighter shallows, a broken line of foam on the shore and a fainter
        // one a little way out.
        col = Mix(col, { 70, 130, 150 }, (1 - SmoothStep(0, 7, ws)) * 0.45);
        double const along = p.line.Along(x, y);
        double const first = (1 - SmoothStep(0.3, 2.0, ws)) * SmoothStep(0.3, 0.55, ValueNoise(along / 2.2, ws / 2, p.seed + 700));
        double const second = (1 - SmoothStep(0, 0.9, std::fabs(ws - 4.5))) * SmoothStep(0.45, 0.7, ValueNoise(along / 3, ws / 3, p.seed + 710));
        col = Mix(col, { 225, 238, 236 }, std::max(first * 0.85, second * 0.5));
    } else {
        // The wet shore is darker.
        col = Scale(col, 0.7 + 0.3 * SmoothStep(0, 3.5, -ws));
    }
    return col;
}

Rgbf LavaRim(Rgbf col, double ls)
{
    if (ls > 0)
        return Mix(col, { 255, 205, 85 }, (1 - SmoothStep(0, 1.8, ls)) * 0.85);
    return Mix(col, { 225, 95, 25 }, (1 - SmoothStep(0, 4.5, -ls)) * 0.6);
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
    Pair const p { e, a, b, Boundary { e.kind, seed, Wander(a, b, e.variant) }, seed };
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
