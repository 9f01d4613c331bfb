#pragma once
// The cheapest way across the corner grid, for rivers and roads. A path
// holds no diagonal step, which would leave a cell with one terrain on two
// opposite corners (no tile shows that): a diagonal move is made as a step
// across and a step down, costing about 0.7 of the two, so that paths run
// at any angle as stairs instead of keeping to the grid's two directions.
#include <cstdint>
#include <functional>
#include <vector>

namespace mapgen {

struct GridPoint {
    int x = 0, y = 0;
};

// The cheapest path from any of `sources` to the nearest point for which
// is_goal holds, sources and goal included; empty when none is reachable.
// step_cost(x, y) is the price of stepping onto (x, y), at least 1, or
// negative where no path may go. Equal costs are settled by position, so the
// same grid always gives the same path.
std::vector<GridPoint> CheapestPath(int w, int h, std::vector<GridPoint> const& sources,
    std::function<bool(int, int)> const& is_goal, std::function<int(int, int)> const& step_cost);

}
