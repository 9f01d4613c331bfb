/*
 * Builds its patterns from Hash alone, which mixes a lattice point and a seed in wrapping unsigned
 * arithmetic, so no state is kept between calls. Hash01 turns that into a fraction; ValueNoise
 * blends the fractions at four lattice corners, and Fbm stacks layers of it. Cells and Strokes
 * instead place one feature per square cell and search the 3 by 3 cells around the point.
 */
#include "tools/artgen/noise.h"

#include <cmath>

namespace artgen {

uint32_t Hash(int32_t x, int32_t y, uint32_t seed)
{
    uint32_t h = seed * 0x9E3779B9u ^ uint32_t(x) * 0x85EBCA6Bu ^ uint32_t(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// The upper 24 bits fit a double exactly, so the largest result is 16777215 / 16777216, still
// below 1.
double Hash01(int32_t x, int32_t y, uint32_t seed) { return (Hash(x, y, seed) >> 8) / double(1u << 24); }

double SmoothStep(double edge0, double edge1, double x)
{
    // Equal edges would divide by zero. With edges 0 and 10, x = 2.5 gives t = 0.25 and 0.0625 *
    // 2.5 = 0.15625.
    double t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

double Clamp01(double x) { return x < 0 ? 0 : x > 1 ? 1
                                                    : x; }

double ValueNoise(double x, double y, uint32_t seed)
{
    // Floor, unlike a plain cast, keeps the fraction in [0, 1) below zero too: -0.25 gives lattice
    // point -1 and fraction 0.75.
    double const fx = std::floor(x), fy = std::floor(y);
    int32_t const ix = int32_t(fx), iy = int32_t(fy);
    double const tx = x - fx, ty = y - fy;
    double const sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    double const a = Hash01(ix, iy, seed), b = Hash01(ix + 1, iy, seed);
    double const c = Hash01(ix, iy + 1, seed), d = Hash01(ix + 1, iy + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

double Fbm(double x, double y, uint32_t seed, int octaves)
{
    double sum = 0, weight = 0.5, total = 0;
    for (int o = 0; o < octaves; ++o) {
        // Each layer has its own seed and the shifts below move its lattice, so the layers do not
        // line up at the origin. Dividing by the total undoes the weights, 0.5 + 0.25 = 0.75 for
        // two octaves; zero octaves would give 0 / 0.
        sum += ValueNoise(x, y, seed + uint32_t(o) * 1013u) * weight;
        total += weight;
        x = x * 2 + 17.31;
        y = y * 2 + 5.77;
        weight *= 0.5;
    }
    return sum / total;
}

CellDistances Cells(double x, double y, double cell_size, uint32_t seed)
{
    double const cx = std::floor(x / cell_size), cy = std::floor(y / cell_size);
    CellDistances out { 1e9, 1e9, 0 };
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int32_t const ix = int32_t(cx) + dx, iy = int32_t(cy) + dy;
            double const px = (ix + 0.1 + 0.8 * Hash01(ix, iy, seed)) * cell_size;
            double const py = (iy + 0.1 + 0.8 * Hash01(ix, iy, seed + 1)) * cell_size;
            double const d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
            if (d < out.f1) {
                // The old nearest point becomes the second nearest, so it must be saved before f1
                // is overwritten.
                out.f2 = out.f1;
                out.f1 = d;
                out.id = Hash(ix, iy, seed + 2);
            } else if (d < out.f2) {
                out.f2 = d;
            }
        }
    return out;
}

// Only centres in the neighbouring cells are tried, so with half_length above cell_size a stroke
// from further off could cross the point unnoticed.
StrokeHit Strokes(double x, double y, double cell_size, double half_length, uint32_t seed)
{
    double const cx = std::floor(x / cell_size), cy = std::floor(y / cell_size);
    StrokeHit out;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int32_t const ix = int32_t(cx) + dx, iy = int32_t(cy) + dy;
            double const px = (ix + Hash01(ix, iy, seed)) * cell_size - x;
            double const py = (iy + Hash01(ix, iy, seed + 1)) * cell_size - y;
            // A direction from a random point of the unit square's
            // neighbourhood, normalised with a square root only.
            double ux = Hash01(ix, iy, seed + 2) - 0.5, uy = Hash01(ix, iy, seed + 3) - 0.5;
            double const len = std::sqrt(ux * ux + uy * uy) + 1e-9;
            ux /= len, uy /= len;
            // The point is the origin here, so this is the foot of the perpendicular, then held to
            // the stroke's ends. Centre (3, 4), direction (1, 0) and half_length 2 give t = -3,
            // held to -2, nearest point (1, 4).
            double t = -(px * ux + py * uy);
            t = t < -half_length ? -half_length : t > half_length ? half_length
                                                                  : t;
            double const qx = px + t * ux, qy = py + t * uy;
            double const d = std::sqrt(qx * qx + qy * qy);
            if (d < out.d)
                out = { d, Hash(ix, iy, seed + 4) };
        }
    return out;
}

}
