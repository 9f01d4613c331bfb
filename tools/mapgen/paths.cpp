/*
 * Runs Dijkstra's search over the grid's eight neighbours, from all sources at once, with points
 * held as indices y * w + x. Each improvement records the point it came from, and the path is
 * rebuilt backwards from the goal. Diagonal moves are priced through one corner point during the
 * search, and that same corner is put back during the rebuilding, so the two steps must agree.
 */
#include "tools/mapgen/paths.h"

#include <algorithm>
#include <limits>
#include <queue>
#include <utility>

namespace mapgen {

std::vector<GridPoint> CheapestPath(int w, int h, std::vector<GridPoint> const& sources,
    std::function<bool(int, int)> const& is_goal, std::function<int(int, int)> const& step_cost)
{
    constexpr int64_t Unreached = std::numeric_limits<int64_t>::max();
    std::vector<int64_t> cost(size_t(w * h), Unreached);
    std::vector<int> came_from(size_t(w * h), -1);
    // Cheapest first, then the lower index: a fixed order for equal costs.
    using Entry = std::pair<int64_t, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    for (GridPoint const p : sources) {
        int const i = p.y * w + p.x;
        cost[size_t(i)] = 0;
        open.push({ 0, i });
    }
    int goal = -1;
    while (!open.empty()) {
        auto const [c, i] = open.top();
        open.pop();
        // A point is pushed again each time its cost drops; its older, dearer entries are skipped
        // here.
        if (c != cost[size_t(i)])
            continue;
        // Tested on removal, not on pushing, because only then is the cost known to be the lowest.
        if (is_goal(i % w, i / w)) {
            goal = i;
            break;
        }
        int const x = i % w, y = i / w;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                int const nx = x + dx, ny = y + dy;
                if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= w || ny >= h)
                    continue;
                int64_t step = step_cost(nx, ny);
                if (dx != 0 && dy != 0) {
                    // Across first, then down: the stair's corner must be passable too.
                    int64_t const corner = step_cost(nx, y);
                    if (corner < 0)
                        continue;
                    // Two steps of 10 cost 14 together instead of 20. A forbidden target stays
                    // negative.
                    step = step < 0 ? -1 : (step + corner) * 7 / 10;
                }
                int const j = ny * w + nx;
                // Equal costs keep the earlier predecessor. Sources, at cost 0, are never given
                // one, so the walk back ends at their -1.
                if (step < 0 || c + step >= cost[size_t(j)])
                    continue;
                cost[size_t(j)] = c + step;
                came_from[size_t(j)] = i;
                open.push({ c + step, j });
            }
    }
    std::vector<GridPoint> path;
    // With no goal reached, i starts at -1 and the path stays empty.
    for (int i = goal; i >= 0; i = came_from[size_t(i)]) {
        path.push_back({ i % w, i / w });
        int const before = came_from[size_t(i)];
        // A move from (2, 3) to (3, 4) gains (3, 3), the point whose price the search included.
        if (before >= 0 && before % w != i % w && before / w != i / w)
            path.push_back({ i % w, before / w }); // the stair's corner
    }
    std::reverse(path.begin(), path.end());
    return path;
}

}
