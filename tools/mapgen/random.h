#pragma once
// Integer randomness that gives the same numbers on every machine and with
// every standard library: a splitmix64 generator and a hash of grid
// coordinates, so that a cell's choices do not depend on visiting order.
#include <cstdint>

namespace mapgen {

inline uint64_t Mix(uint64_t z)
{
    z += 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// A well-mixed number for a grid point, a seed and a purpose (salt).
inline uint64_t HashAt(uint64_t seed, int x, int y, uint64_t salt)
{
    uint64_t h = Mix(seed ^ Mix(salt));
    h = Mix(h ^ uint64_t(uint32_t(x)));
    return Mix(h ^ (uint64_t(uint32_t(y)) << 32));
}

// 0 <= result < n.
inline int Below(uint64_t hash, int n) { return int((hash >> 11) % uint64_t(n)); }

// True with a chance of per_mille / 1000.
inline bool Chance(uint64_t hash, int per_mille) { return Below(hash, 1000) < per_mille; }

}
