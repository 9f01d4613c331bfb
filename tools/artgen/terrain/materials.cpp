#include "tools/artgen/terrain/materials.h"

#include "tools/artgen/noise.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

using tiles::Terrain;

// Brightness change from a height field lit from the top left: positive
// where the surface rises towards the lower right, i.e. faces the light.
template<typename Height>
double Lit(Height const& h, double x, double y)
{
    return h(x + 1, y + 1) - h(x - 1, y - 1);
}

// Raised cells (clods, stones, crust plates) falling off towards the
// cracks between them, with a little texture on top.
double CellRelief(double x, double y, double size, double slope, double texture, uint32_t seed)
{
    auto const c = Cells(x, y, size, seed);
    return SmoothStep(0, slope, c.f2 - c.f1) + Fbm(x / 2, y / 2, seed + 5, 2) * texture;
}

double Grain(double x, double y, uint32_t seed) { return Hash01(int32_t(std::floor(x)), int32_t(std::floor(y)), seed) - 0.5; }

// Small dots on jittered cells, for flowers, pebbles and sparkles: 0 outside,
// up to 1 at a dot's centre. share is the fraction of cells holding a dot.
double Dots(double x, double y, double cell, double radius, double share, uint32_t seed, uint32_t* id = nullptr)
{
    auto const c = Cells(x, y, cell, seed);
    if (id)
        *id = c.id;
    if ((c.id % 1000) >= share * 1000 || c.f1 >= radius)
        return 0;
    return 1 - c.f1 / radius;
}

// Short blades lying at their own angles, three layers deep: the top blade
// shows, and a blade casts a one-pixel shadow to the lower right onto what
// lies beneath it. Returns the blade's brightness in 0..1, or -1 between blades.
double Blade(double x, double y, uint32_t seed, bool& shaded)
{
    shaded = false;
    for (uint32_t layer = 0; layer < 3; ++layer) {
        uint32_t const s = seed + layer * 100;
        auto const hit = Strokes(x, y, 2.6, 1.7, s);
        if (hit.d < 0.55)
            return ((hit.id >> 8) % 100) / 100.0;
        shaded = shaded || Strokes(x - 1, y - 1, 2.6, 1.7, s).d < 0.55;
    }
    return -1;
}

Rgbf Grass(double x, double y, uint32_t seed, int variant)
{
    double const clump = Fbm(x / 5, y / 5, seed + 31, 2);
    double const low = ValueNoise(x / 14, y / 14, seed + 51);
    bool shaded = false;
    double const blade = Blade(x, y, seed, shaded);
    double t = blade >= 0 ? 0.3 + 0.55 * blade : 0.22 + (Fbm(x / 1.5, y / 1.5, seed + 2, 2) - 0.5) * 0.4;
    if (shaded)
        t -= 0.14;
    t += (clump - 0.5) * 0.4 + (low - 0.5) * 0.08 + Grain(x, y, seed + 3) * 0.1;
    if (variant % 6 == 5)
        t -= SmoothStep(0.6, 0.7, clump) * 0.25;
    Rgbf c = Mix({ 52, 72, 0 }, { 150, 160, 16 }, Clamp01(t));
    if (variant % 6 == 4) {
        double const dry = SmoothStep(0.6, 0.72, Fbm(x / 9, y / 9, seed + 77, 3));
        c = Mix(c, Scale({ 168, 150, 72 }, 0.75 + 0.5 * Clamp01(t)), dry * 0.8);
    }
    if (variant % 6 == 3) {
        uint32_t id = 0;
        double const dot = Dots(x, y, 5, 1.2, 0.35, seed + 91, &id);
        double const shadow = Dots(x - 1, y - 1, 5, 1.2, 0.35, seed + 91);
        Rgbf const petals[] = { { 240, 240, 225 }, { 245, 215, 60 }, { 225, 140, 190 } };
        if (dot > 0)
            c = Mix(c, petals[(id >> 12) % 3], SmoothStep(0, 0.3, dot));
        else if (shadow > 0)
            c = Scale(c, 0.7);
    }
    return c;
}

Rgbf Earth(double x, double y, uint32_t seed, int variant)
{
    auto clod = [&](double px, double py) { return CellRelief(px, py, 4.5, 1.6, 0.5, seed); };
    auto const c = Cells(x, y, 4.5, seed);
    double const fine = Fbm(x / 2.5, y / 2.5, seed + 9, 2);
    double const low = ValueNoise(x / 15, y / 15, seed + 13);
    double k = 0.84 + 0.3 * fine + (low - 0.5) * 0.08 + Grain(x, y, seed + 2) * 0.12 + ((c.id >> 8) % 100) / 100.0 * 0.12;
    if (c.f2 - c.f1 < 0.5)
        k *= 0.72;
    Rgbf col = Add(Scale({ 120, 90, 55 }, k), Lit(clod, x, y) * 26);
    if (variant % 5 == 4)
        col = Scale(col, 1 - 0.22 * SmoothStep(0.58, 0.7, Fbm(x / 8, y / 8, seed + 17, 3)));
    double const share = variant % 5 == 3 ? 0.5 : 0.18;
    auto pebble = [&](double px, double py) { return Dots(px, py, 7, 1.6, share, seed + 99); };
    double const p = pebble(x, y);
    if (p > 0)
        col = Add(Scale({ 138, 130, 116 }, 0.85 + 0.3 * p), Lit(pebble, x, y) * 45);
    else if (pebble(x - 1, y - 1) > 0)
        col = Scale(col, 0.75);
    return col;
}

double Tri(double p) { return std::fabs(p - std::floor(p) - 0.5) * 2; }

Rgbf Sand(double x, double y, uint32_t seed, int variant)
{
    double const strength = variant % 5 == 4 ? 1.6 : 1.0;
    // Ripples are the contour lines of smooth noise: they wind in every
    // direction, so a quarter turn of a tile does not show.
    auto ripple = [&](double px, double py) { return SmoothStep(0.2, 0.8, Tri(ValueNoise(px / 13, py / 13, seed) * 4 + ValueNoise(px / 4, py / 4, seed + 2) * 0.5)) * strength; };
    double const low = ValueNoise(x / 16, y / 16, seed + 21);
    Rgbf col = Add({ 215, 195, 140 }, Lit(ripple, x, y) * 9 + Grain(x, y, seed + 1) * 16 + (low - 0.5) * 4 + (Fbm(x / 2, y / 2, seed + 4, 2) - 0.5) * 12);
    if (variant % 5 == 3) {
        uint32_t id = 0;
        double const shell = Dots(x, y, 6, 1.3, 0.3, seed + 61, &id);
        if (shell > 0)
            col = Add((id >> 10) % 2 ? Rgbf { 238, 228, 210 } : Rgbf { 150, 132, 110 }, shell * 12);
        else if (Dots(x - 1, y - 1, 6, 1.3, 0.3, seed + 61) > 0)
            col = Scale(col, 0.85);
    }
    return col;
}

Rgbf Rock(double x, double y, uint32_t seed, int variant)
{
    double const size = variant % 5 == 4 ? 17 : 13;
    // Warped cells give cracked plates rather than laid stones.
    auto warped = [&](double px, double py) {
        return Cells(px + (Fbm(px / 6, py / 6, seed + 20, 2) - 0.5) * 9, py + (Fbm(px / 6, py / 6, seed + 21, 2) - 0.5) * 9, size, seed);
    };
    auto plate = [&](double px, double py) {
        auto const c = warped(px, py);
        return SmoothStep(0, 4, c.f2 - c.f1) + Fbm(px / 3, py / 3, seed + 3, 3) * 0.6;
    };
    auto const c = warped(x, y);
    double const tint = ((c.id >> 8) % 100) / 100.0;
    Rgbf base = Mix({ 108, 106, 100 }, { 136, 120, 98 }, tint);
    base = Scale(base, 0.82 + 0.36 * Fbm(x / 4, y / 4, seed + 11, 3) + Grain(x, y, seed + 6) * 0.1);
    Rgbf col = Add(base, Lit(plate, x, y) * 34);
    if (c.f2 - c.f1 < 0.7)
        col = Mix({ 46, 44, 42 }, col, (c.f2 - c.f1) / 0.7 * 0.5);
    auto const small = Cells(x, y, 4, seed + 40);
    if (small.f2 - small.f1 < 0.35 && (small.id % 3) == 0)
        col = Scale(col, 0.78);
    if (variant % 5 == 3) {
        double const lichen = SmoothStep(0.66, 0.74, Fbm(x / 4, y / 4, seed + 70, 3));
        col = Mix(col, { 150, 155, 70 }, lichen * 0.7);
    }
    return col;
}

// A wave crest: a short light streak at its own angle in some of the cells.
double Crest(double x, double y, double cell, double half_length, uint32_t seed)
{
    auto const hit = Strokes(x, y, cell, half_length, seed);
    if (hit.id % 100 >= 45)
        return 0;
    return 1 - SmoothStep(0.25, 0.85, hit.d);
}

Rgbf Water(double x, double y, uint32_t seed, int variant)
{
    double const low = Fbm(x / 14, y / 14, seed + 8, 2);
    double const fine = Fbm(x / 2.5, y / 2.5, seed + 12, 2);
    Rgbf col = Mix({ 24, 58, 108 }, { 40, 92, 134 }, Clamp01(0.45 + (low - 0.5) * 0.3 + (fine - 0.5) * 0.8));
    double const k = std::max(Crest(x, y, 8, 2.2, seed), Crest(x, y, 4.5, 1.1, seed + 40) * 0.45);
    double const shadow = std::max(Crest(x - 1, y - 1, 8, 2.2, seed), Crest(x - 1, y - 1, 4.5, 1.1, seed + 40) * 0.45) * (1 - k);
    col = Mix(col, { 125, 172, 192 }, k * 0.8);
    col = Scale(col, 1 - shadow * 0.22);
    if (variant % 5 == 3 && Hash01(int32_t(std::floor(x)), int32_t(std::floor(y)), seed + 33) < 0.012)
        col = { 200, 225, 235 };
    return col;
}

// The colour of molten lava by its heat: deep red where it is about to set,
// through orange to yellow-white where it runs hottest.
Rgbf MoltenColour(double heat)
{
    Rgbf const red { 175, 38, 8 }, orange { 245, 112, 18 }, yellow { 255, 196, 62 }, white { 255, 246, 190 };
    if (heat < 0.35)
        return Mix(red, orange, heat / 0.35);
    if (heat < 0.75)
        return Mix(orange, yellow, (heat - 0.35) / 0.4);
    return Mix(yellow, white, Clamp01((heat - 0.75) / 0.25));
}

// Plates of cooled crust drifting on molten rock. The gaps between plates
// widen into pools where a noise field runs high; the molten rock is hottest
// furthest from the crust. The crust is near black, lit on its upper-left
// edges, and glows dull red where it meets the melt. The plates stay small:
// a large bright plate cut off at a tile's side would show the grid.
Rgbf Lava(double x, double y, uint32_t seed, int variant)
{
    double const pool = Fbm(x / 5, y / 5, seed + 23, 2);
    double const width = (variant % 4 == 3 ? 2.3 : 2.0) + SmoothStep(0.45, 0.8, pool) * 3;
    auto warped = [&](double px, double py) {
        return Cells(px + (ValueNoise(px / 5, py / 5, seed + 31) - 0.5) * 5, py + (ValueNoise(px / 5, py / 5, seed + 32) - 0.5) * 5, 8, seed);
    };
    auto const c = warped(x, y);
    double const gap = c.f2 - c.f1;
    double const swirl = Fbm(x / 3, y / 3, seed + 41, 2);
    if (gap < width) {
        double const depth = Clamp01((width - gap) / width);
        double const heat = Clamp01(0.05 + depth * 0.8 + (swirl - 0.5) * 0.45 + Grain(x, y, seed + 43) * 0.08);
        return MoltenColour(heat);
    }
    auto crust = [&](double px, double py) {
        auto const w = warped(px, py);
        return SmoothStep(0, 3, w.f2 - w.f1 - width) + Fbm(px / 2, py / 2, seed + 5, 2) * 0.4;
    };
    double const tint = ((c.id >> 8) % 100) / 100.0;
    Rgbf col = Add(Scale(Mix({ 44, 32, 30 }, { 66, 44, 34 }, tint), 0.8 + 0.4 * Fbm(x / 2, y / 2, seed + 7, 2)), Lit(crust, x, y) * 26);
    double const ember = 1 - SmoothStep(0, 1.6, gap - width);
    return Mix(col, { 160, 40, 12 }, ember * 0.8);
}

Rgbf Paving(double x, double y, uint32_t seed, int variant)
{
    auto stone = [&](double px, double py) { return CellRelief(px, py, 8, 2.6, 0.2, seed); };
    auto const c = Cells(x, y, 8, seed);
    double const tint = ((c.id >> 8) % 100) / 100.0;
    Rgbf col = Mix({ 118, 116, 112 }, { 158, 152, 140 }, tint);
    if (variant % 5 == 4)
        col = Add(col, 14);
    col = Add(Scale(col, 0.92 + 0.16 * Fbm(x / 1.5, y / 1.5, seed + 5, 2)), Lit(stone, x, y) * 40 + Grain(x, y, seed + 1) * 8);
    if (c.f2 - c.f1 < 0.8) {
        Rgbf joint = { 52, 50, 47 };
        if (variant % 5 == 3)
            joint = Mix(joint, { 70, 100, 30 }, Fbm(x / 2, y / 2, seed + 9, 2));
        col = joint;
    }
    return col;
}

Rgbf Planks(double x, double y, uint32_t seed, int variant)
{
    // Boards run along x, 8 pixels apart; joint rows are 2, 3, 10, 11, ...
    // so that a half turn puts them on the same rows again.
    int const board = int(std::floor((y - 4) / 8));
    double const in_board = y - 4 - board * 8.0; // 0..8: 0..6 wood, 6..8 joint
    uint32_t const bseed = Hash(board, 0, seed);
    double const tint = (bseed % 100) / 100.0;
    double const grain = Fbm(x * 0.07 + tint * 9, y * 1.1, seed + 3, 3);
    double const fibre = ValueNoise(x * 0.45, y * 2, seed + 8) - 0.5;
    Rgbf col = Mix({ 104, 68, 38 }, { 158, 112, 64 }, Clamp01(0.25 + 0.5 * tint + (grain - 0.5) * 1.1 + fibre * 0.35 + Grain(x, y, seed + 4) * 0.2));
    if (variant % 4 == 3)
        col = Mix(col, { 120, 110, 100 }, 0.35);
    // A butt joint somewhere along each board, with a nail on either side.
    double const butt = (bseed >> 8) % 40 - 2;
    double const along = std::fabs(x - butt);
    if (in_board >= 6)
        col = in_board < 7 ? Rgbf { 42, 28, 18 } : Scale(col, 0.6);
    else if (along < 0.5)
        col = { 50, 34, 22 };
    else if (in_board < 1)
        col = Add(col, 22);
    else if ((std::fabs(along - 2.5) < 0.5) && std::fabs(in_board - 3) < 0.5)
        col = { 60, 58, 56 };
    return col;
}

}

Rgbf PaintMaterial(Terrain t, double x, double y, uint32_t seed, int variant)
{
    switch (t) {
    case Terrain::Grass: return Grass(x, y, seed, variant);
    case Terrain::Earth: return Earth(x, y, seed, variant);
    case Terrain::Sand: return Sand(x, y, seed, variant);
    case Terrain::Rock: return Rock(x, y, seed, variant);
    case Terrain::Water: return Water(x, y, seed, variant);
    case Terrain::Lava: return Lava(x, y, seed, variant);
    case Terrain::Paving: return Paving(x, y, seed, variant);
    case Terrain::Planks: return Planks(x, y, seed, variant);
    }
    return {};
}

}
