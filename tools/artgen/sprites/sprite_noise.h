#pragma once
// Seeds and random streams for laying out sprites, on the same hash and
// noise as the terrain.
#include "tools/artgen/noise.h"

#include <cstdint>

namespace artgen {

// A seed from a coordinate that may be negative: truncated towards zero and
// taken as its two's-complement pattern. (Converting a negative double to an
// unsigned type directly is undefined, and comes out differently from one
// optimisation level to the next.)
inline uint32_t SeedOf(double v)
{
    return uint32_t(int64_t(v));
}

// A stream of numbers for laying out one picture. Draw them in statements
// of their own, or in separate declarations: the order in which one call's
// arguments are worked out is the compiler's choice (GCC goes right to left,
// Clang left to right), and a picture must not depend on it.
class Random {
public:
    explicit Random(uint32_t seed)
        : state_(seed)
    {
    }
    double Next() { return Hash01(int32_t(state_), int32_t(++count_), 0x5EEDu); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Next(); }
    int Int(int lo, int hi) { return lo + int(Next() * (hi - lo + 1)); } // lo..hi

private:
    uint32_t state_;
    uint32_t count_ = 0;
};

}
