#pragma once
// A number per grid point (cell corner), row by row.
#include <cstddef>
#include <vector>

namespace mapgen {

struct Grid {
    int w = 0, h = 0; // points across and down
    std::vector<int> values;

    int& operator()(int x, int y) { return values[std::size_t(y * w + x)]; }
    int operator()(int x, int y) const { return values[std::size_t(y * w + x)]; }
};

}
