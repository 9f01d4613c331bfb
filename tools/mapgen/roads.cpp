#include "tools/mapgen/roads.h"

#include "tools/mapgen/noise.h"
#include "tools/mapgen/paths.h"
#include "tools/mapgen/random.h"

#include <algorithm>
#include <cstdlib>

namespace mapgen {

using tiles::Terrain;

namespace {

constexpr uint64_t RoadSalt = 1200;

// A point a road may take: inside the border, and it and its eight
// neighbours grass or road already.
bool Open(Landscape const& land, int x, int y)
{
    if (x < 1 || y < 1 || x >= land.width || y >= land.height)
        return false;
    for (int ny = y - 1; ny <= y + 1; ++ny)
        for (int nx = x - 1; nx <= x + 1; ++nx)
            if (land.At(nx, ny) != Terrain::Grass && land.At(nx, ny) != Terrain::Paving)
                return false;
    return true;
}

// A road point on two opposite corners of a cell and grass on the other two
// shows in no tile: pave one of the other two, or, where neither may be
// paved, take the road back from the cell.
void MendDiagonals(Landscape& land)
{
    // Each pass settles the cells it finds; a few passes settle all.
    for (int pass = 0, changed = 1; changed && pass < 100; ++pass) {
        changed = 0;
        for (int cy = 0; cy < land.height; ++cy)
            for (int cx = 0; cx < land.width; ++cx) {
                if (!IsDiagonal(land.CellCorners(cx, cy)))
                    continue;
                bool const nw_paved = land.At(cx, cy) == Terrain::Paving;
                int const ax = nw_paved ? cx + 1 : cx, ay = cy;     // ne or nw
                int const bx = nw_paved ? cx : cx + 1, by = cy + 1; // sw or se
                if (Open(land, ax, ay))
                    land.At(ax, ay) = Terrain::Paving;
                else if (Open(land, bx, by))
                    land.At(bx, by) = Terrain::Paving;
                else
                    land.At(nw_paved ? cx : cx + 1, cy) = Terrain::Grass;
                changed = 1;
            }
    }
}

}

void LayRoads(Landscape& land, uint64_t seed)
{
    int const w = land.width + 1, h = land.height + 1;
    std::vector<GridPoint> open;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (Open(land, x, y))
                open.push_back({ x, y });
    if (open.size() < 40)
        return;
    int const roads = std::min(5, 1 + land.width * land.height / 4000);
    int const apart = std::max(land.width, land.height) / 3;
    for (int r = 0, tries = 0; r < roads && tries < 4 * roads; ++tries) {
        GridPoint const from = open[size_t(Below(HashAt(seed, tries, 0, RoadSalt), int(open.size())))];
        // Roads already laid are cheap to follow; the middle contour of a
        // warped noise field makes a road wind.
        auto const cost = [&](int x, int y) {
            if (!Open(land, x, y))
                return -1;
            return land.At(x, y) == Terrain::Paving ? 3 : 4 + Contour(seed, RoadSalt + 1, x, y) / 800;
        };
        // The road ends at the first open point far enough away; from a
        // point in a small clearing, another start is tried.
        auto const far_away = [&](int x, int y) { return std::abs(x - from.x) + std::abs(y - from.y) >= apart; };
        auto const path = CheapestPath(w, h, { from }, far_away, cost);
        if (path.empty())
            continue;
        for (GridPoint const p : path)
            land.At(p.x, p.y) = Terrain::Paving;
        ++r;
        MendDiagonals(land);
    }
}

}
