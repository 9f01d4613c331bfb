#pragma once
// The terrain at every grid point (cell corner) of a map: (width + 1) x
// (height + 1) points for width x height cells. Neighbouring cells share
// corners, so choosing tiles by their corners makes the pictures join.
#include "tools/common/tile_catalogue.h"

#include <cstdint>
#include <vector>

namespace mapgen {

// Elevation bounds (of NoiseMax) of the terrains from the sea upwards: water
// below SandFrom, then beach sand, grass, earth on the slopes and rock on the
// heights, with lava in places above LavaFrom.
constexpr int SandFrom = 26500;
constexpr int GrassFrom = 29000;
constexpr int EarthFrom = 43000;
constexpr int RockFrom = 47000;
constexpr int LavaFrom = 53000;

struct Landscape {
    int width = 0;  // cells across; width + 1 corners
    int height = 0; // cells down; height + 1 corners
    std::vector<tiles::Terrain> corners;
    std::vector<int> elevation; // 0..NoiseMax per corner, after the shaping

    tiles::Terrain& At(int x, int y) { return corners[size_t(y * (width + 1) + x)]; }
    tiles::Terrain At(int x, int y) const { return corners[size_t(y * (width + 1) + x)]; }
    int Elevation(int x, int y) const { return elevation[size_t(y * (width + 1) + x)]; }

    // The corners of cell (cx, cy), counted from 0: nw, ne, se, sw.
    tiles::Corners CellCorners(int cx, int cy) const
    {
        return { At(cx, cy), At(cx + 1, cy), At(cx + 1, cy + 1), At(cx, cy + 1) };
    }
};

// Rolling land from warped fractal noise, sea towards the borders, winding
// beaches, grass, earth on the slopes, rock on the heights with pools of
// lava, rivers from the lakes to the sea, dry earth and stony outcrops in
// the grass and paved roads across it. Every cell's corner pattern is one
// that a terrain tile shows: at most two terrains, never diagonally opposite.
Landscape MakeLandscape(uint64_t seed, int width, int height);

// A cell pattern that no tile shows: two terrains on opposite corners.
bool IsDiagonal(tiles::Corners const& c);

}
