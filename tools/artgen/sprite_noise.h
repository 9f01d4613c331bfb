#pragma once
// Integer hashing and value noise. Everything is derived from integer seeds,
// so the artwork comes out the same on every run.
#include <cmath>
#include <cstdint>

namespace artgen {

inline uint32_t Hash(uint32_t a, uint32_t b = 0, uint32_t c = 0)
{
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// A seed from a coordinate that may be negative: truncated towards zero and
// taken as its two's-complement pattern. (Converting a negative double to an
// unsigned type directly is undefined, and comes out differently from one
// optimisation level to the next.)
inline uint32_t SeedOf(double v)
{
    return uint32_t(int64_t(v));
}

// A number in [0, 1) for the integer point (x, y).
inline double Hash01(int x, int y, uint32_t seed)
{
    return double(Hash(uint32_t(x), uint32_t(y), seed) >> 8) / double(1u << 24);
}

// Smooth noise in [0, 1) with features about one unit apart.
inline double ValueNoise(double x, double y, uint32_t seed)
{
    double const fx = std::floor(x), fy = std::floor(y);
    int const ix = int(fx), iy = int(fy);
    double tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    double const a = Hash01(ix, iy, seed), b = Hash01(ix + 1, iy, seed);
    double const c = Hash01(ix, iy + 1, seed), d = Hash01(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// A stream of numbers for laying out one picture.
class Random {
public:
    explicit Random(uint32_t seed)
        : state_(seed)
    {
    }
    double Next() { return double(Hash(state_, ++count_) >> 8) / double(1u << 24); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Next(); }
    int Int(int lo, int hi) { return lo + int(Next() * (hi - lo + 1)); } // lo..hi

private:
    uint32_t state_;
    uint32_t count_ = 0;
};

}
