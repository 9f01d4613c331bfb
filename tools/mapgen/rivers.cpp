#include "tools/mapgen/rivers.h"

#include "tools/mapgen/noise.h"
#include "tools/mapgen/paths.h"

#include <algorithm>

namespace mapgen {

namespace {

constexpr uint64_t RiverSalt = 1100;

// Numbers the bodies of water, points joined side by side; -1 on land.
// Sets touches_border for each body.
std::vector<int> WaterBodies(Grid const& level, int water, std::vector<bool>& touches_border)
{
    std::vector<int> body(level.values.size(), -1);
    for (int start = 0; start < int(body.size()); ++start) {
        if (level.values[size_t(start)] != water || body[size_t(start)] >= 0)
            continue;
        int const id = int(touches_border.size());
        touches_border.push_back(false);
        std::vector<int> stack { start };
        body[size_t(start)] = id;
        while (!stack.empty()) {
            int const i = stack.back();
            stack.pop_back();
            int const x = i % level.w, y = i / level.w;
            if (x == 0 || y == 0 || x == level.w - 1 || y == level.h - 1)
                touches_border[size_t(id)] = true;
            int const nx[4] = { x + 1, x - 1, x, x };
            int const ny[4] = { y, y, y + 1, y - 1 };
            for (int k = 0; k < 4; ++k) {
                if (nx[k] < 0 || ny[k] < 0 || nx[k] >= level.w || ny[k] >= level.h)
                    continue;
                int const j = ny[k] * level.w + nx[k];
                if (level.values[size_t(j)] == water && body[size_t(j)] < 0) {
                    body[size_t(j)] = id;
                    stack.push_back(j);
                }
            }
        }
    }
    return body;
}

}

void CarveRivers(Grid& level, Grid const& elevation, uint64_t seed, int water)
{
    std::vector<bool> touches_border;
    auto const body = WaterBodies(level, water, touches_border);
    if (std::find(touches_border.begin(), touches_border.end(), true) == touches_border.end())
        return;
    size_t const longest = size_t(std::max(level.w, level.h) / 2);
    for (int lake = 0; lake < int(touches_border.size()); ++lake) {
        if (touches_border[size_t(lake)])
            continue;
        std::vector<GridPoint> sources;
        for (int i = 0; i < int(body.size()); ++i)
            if (body[size_t(i)] == lake)
                sources.push_back({ i % level.w, i / level.w });
        // The sea, or a river already carved to it.
        auto const is_sea = [&](int x, int y) {
            int const b = body[size_t(y * level.w + x)];
            return (b >= 0 && touches_border[size_t(b)]) || (b < 0 && level(x, y) == water);
        };
        // Low ground is cheap, and so is the winding middle contour of a
        // warped noise field, which the river follows.
        auto const cost = [&](int x, int y) { return 2 + elevation(x, y) / 2048 + Contour(seed, RiverSalt, x, y) / 300; };
        auto const path = CheapestPath(level.w, level.h, sources, is_sea, cost);
        if (path.empty() || path.size() > longest + 1)
            continue;
        for (size_t k = 0; k < path.size(); ++k) {
            level(path[k].x, path[k].y) = water;
            // The lower course is two points wide: the point beside it, to
            // the right of the way the river flows.
            if (k + 1 < path.size() && k * 5 >= path.size() * 2) {
                int const sx = path[k].x - (path[k + 1].y - path[k].y), sy = path[k].y + (path[k + 1].x - path[k].x);
                if (sx >= 0 && sy >= 0 && sx < level.w && sy < level.h)
                    level(sx, sy) = water;
            }
        }
    }
}

}
