#include "tools/mapgen/landscape.h"

#include "tools/mapgen/grid.h"
#include "tools/mapgen/noise.h"
#include "tools/mapgen/rivers.h"
#include "tools/mapgen/roads.h"

#include <algorithm>
#include <array>

namespace mapgen {

using tiles::Terrain;

namespace {

// Heights from the sea upwards. Neighbouring levels always have transition
// tiles, so a grid whose neighbouring corners differ by at most one level
// (and has no diagonal cell) can be tiled.
constexpr std::array<Terrain, 6> Levels = {
    Terrain::Water,
    Terrain::Sand,
    Terrain::Grass,
    Terrain::Earth,
    Terrain::Rock,
    Terrain::Lava,
};
constexpr int WaterLevel = 0, SandLevel = 1, GrassLevel = 2, EarthLevel = 3, RockLevel = 4, LavaLevel = 5;

// Salts: one noise field per purpose.
enum Salt : uint64_t {
    ElevationSalt = 100,
    LavaSalt = 200,
    DrySalt = 300,
    StonySalt = 400
};

// The spacing of the largest landscape features, in grid points: a small map
// shows one bay or island, a large one several.
int FeatureSpacing(int width, int height) { return std::clamp(std::max(width, height) / 3, 8, 40); }

// Fractal height, its shapes bent by warping, with the borders pulled down
// towards the sea.
int ShapedElevation(uint64_t seed, int x, int y, int width, int height)
{
    int const spacing = FeatureSpacing(width, height);
    int const e = WarpedNoise(seed, ElevationSalt, x, y, spacing, 5, spacing / 2);
    int64_t const dx = int64_t(2 * x - width) * 1000 / std::max(width, 1);
    int64_t const dy = int64_t(2 * y - height) * 1000 / std::max(height, 1);
    int64_t const d2 = (dx * dx + dy * dy) / 1000; // 0 at the centre, 1000 at a side's middle
    int64_t const fall = std::max<int64_t>(0, d2 - 450) * 22;
    return int(std::clamp<int64_t>(e + 7000 - fall, 0, NoiseMax));
}

int LevelOf(uint64_t seed, int x, int y, int elevation)
{
    if (elevation < SandFrom)
        return WaterLevel;
    if (elevation < GrassFrom)
        return SandLevel;
    if (elevation < EarthFrom)
        return GrassLevel;
    if (elevation < RockFrom)
        return EarthLevel;
    if (elevation >= LavaFrom && WarpedNoise(seed, LavaSalt, x, y, 8, 3, 4) > 40000)
        return LavaLevel;
    return RockLevel;
}

// Lowers every point to at most one level above its lowest neighbour (the
// eight around it), until that holds everywhere.
bool LimitSteps(Grid& level)
{
    bool changed_any = false;
    for (bool changed = true; changed;) {
        changed = false;
        for (int y = 0; y < level.h; ++y)
            for (int x = 0; x < level.w; ++x) {
                int lowest = level(x, y);
                for (int ny = std::max(0, y - 1); ny <= std::min(level.h - 1, y + 1); ++ny)
                    for (int nx = std::max(0, x - 1); nx <= std::min(level.w - 1, x + 1); ++nx)
                        lowest = std::min(lowest, level(nx, ny));
                if (level(x, y) > lowest + 1) {
                    level(x, y) = lowest + 1;
                    changed = true;
                }
            }
        changed_any = changed_any || changed;
    }
    return changed_any;
}

// Where a cell has its higher level on two opposite corners, lowers the one
// of them that lies lower in the terrain.
bool SplitDiagonals(Grid& level, Grid const& elevation)
{
    bool changed = false;
    for (int y = 0; y + 1 < level.h; ++y)
        for (int x = 0; x + 1 < level.w; ++x) {
            int const nw = level(x, y), ne = level(x + 1, y), se = level(x + 1, y + 1), sw = level(x, y + 1);
            if (nw != se || ne != sw || nw == ne)
                continue;
            int const low = std::min(nw, ne);
            if (nw > ne) {
                bool const first = elevation(x, y) <= elevation(x + 1, y + 1);
                level(first ? x : x + 1, first ? y : y + 1) = low;
            } else {
                bool const first = elevation(x + 1, y) <= elevation(x, y + 1);
                level(first ? x + 1 : x, y + (first ? 0 : 1)) = low;
            }
            changed = true;
        }
    return changed;
}

// Turns points of `base` into `patch` where the noise field is above the
// threshold and all eight neighbours are `base` too; then takes the patch
// back wherever it left a diagonal cell. Cells touching a patch point hold
// only the two terrains, so they stay tileable.
void AddPatches(Landscape& land, uint64_t seed, uint64_t salt, int spacing, int threshold, Terrain base, Terrain patch)
{
    int const w = land.width + 1, h = land.height + 1;
    std::vector<uint8_t> marked(size_t(w * h), 0);
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x) {
            if (WarpedNoise(seed, salt, x, y, spacing, 3, std::max(2, spacing / 2)) <= threshold)
                continue;
            bool all_base = true;
            for (int ny = y - 1; ny <= y + 1; ++ny)
                for (int nx = x - 1; nx <= x + 1; ++nx)
                    all_base = all_base && land.At(nx, ny) == base;
            marked[size_t(y * w + x)] = all_base;
        }
    for (size_t i = 0; i < marked.size(); ++i)
        if (marked[i])
            land.corners[i] = patch;
    for (bool changed = true; changed;) {
        changed = false;
        for (int cy = 0; cy < land.height; ++cy)
            for (int cx = 0; cx < land.width; ++cx) {
                if (!IsDiagonal(land.CellCorners(cx, cy)))
                    continue;
                int const xs[4] = { cx, cx + 1, cx + 1, cx };
                int const ys[4] = { cy, cy, cy + 1, cy + 1 };
                for (int c = 0; c < 4; ++c)
                    if (marked[size_t(ys[c] * w + xs[c])] && land.At(xs[c], ys[c]) == patch) {
                        land.At(xs[c], ys[c]) = base;
                        changed = true;
                    }
            }
    }
}

}

bool IsDiagonal(tiles::Corners const& c)
{
    return c[0] == c[2] && c[1] == c[3] && c[0] != c[1];
}

Landscape MakeLandscape(uint64_t seed, int width, int height)
{
    int const w = width + 1, h = height + 1;
    Grid elevation { w, h, std::vector<int>(size_t(w * h)) };
    Grid level { w, h, std::vector<int>(size_t(w * h)) };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            elevation(x, y) = ShapedElevation(seed, x, y, width, height);
            level(x, y) = LevelOf(seed, x, y, elevation(x, y));
        }
    CarveRivers(level, elevation, seed, WaterLevel);
    LimitSteps(level);
    while (SplitDiagonals(level, elevation))
        LimitSteps(level);

    Landscape land { width, height, std::vector<Terrain>(size_t(w * h)), elevation.values };
    for (size_t i = 0; i < land.corners.size(); ++i)
        land.corners[i] = Levels[size_t(level.values[i])];

    int const spacing = FeatureSpacing(width, height);
    AddPatches(land, seed, DrySalt, std::max(4, spacing / 3), 44000, Terrain::Grass, Terrain::Earth);
    AddPatches(land, seed, StonySalt, std::max(4, spacing / 4), 50000, Terrain::Grass, Terrain::Rock);
    LayRoads(land, seed);
    return land;
}

}
