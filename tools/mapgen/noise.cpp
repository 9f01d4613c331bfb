/*
 * Builds noise in layers: hashed values at lattice points are blended into a smooth field, octaves
 * of that field are averaged by weight, and the average is read at shifted coordinates. Nothing is
 * kept between calls, so points may be read in any order. Separate salts keep the octaves and the
 * shifts from repeating one another.
 */
#include "tools/mapgen/noise.h"

#include "tools/mapgen/random.h"

namespace mapgen {

namespace {

constexpr int64_t One = 65536; // fixed-point 1.0 for interpolation weights

int LatticeValue(uint64_t seed, uint64_t salt, int lx, int ly)
{
    return int(HashAt(seed, lx, ly, salt) >> 48); // 0..65535
}

// 3t^2 - 2t^3 in fixed point: eases the lattice cells' borders.
int64_t Smooth(int64_t t) { return t * t / One * (3 * One - 2 * t) / One; }

int64_t Lerp(int64_t a, int64_t b, int64_t t) { return a + (b - a) * t / One; }

// Rounds down where plain division rounds towards zero: FloorDiv(-1, 16) is -1. Warping can make
// coordinates negative, and the remainder in ValueNoise must still be 0 to spacing - 1.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}

int ValueNoise(uint64_t seed, uint64_t salt, int x, int y, int spacing)
{
    int const lx = FloorDiv(x, spacing);
    int const ly = FloorDiv(y, spacing);
    // With x = 10 and spacing 8, lx is 1 and the remainder 2 gives 16384, a quarter, which Smooth
    // eases to 10240.
    int64_t const tx = Smooth(int64_t(x - lx * spacing) * One / spacing);
    int64_t const ty = Smooth(int64_t(y - ly * spacing) * One / spacing);
    int64_t const top = Lerp(LatticeValue(seed, salt, lx, ly), LatticeValue(seed, salt, lx + 1, ly), tx);
    int64_t const bottom = Lerp(LatticeValue(seed, salt, lx, ly + 1), LatticeValue(seed, salt, lx + 1, ly + 1), tx);
    return int(Lerp(top, bottom, ty));
}

int FractalNoise(uint64_t seed, uint64_t salt, int x, int y, int spacing, int octaves)
{
    int64_t sum = 0;
    int64_t weights = 0;
    int weight = 1 << octaves;
    for (int o = 0; o < octaves && spacing >= 1; ++o) {
        sum += int64_t(ValueNoise(seed, salt + uint64_t(o), x, y, spacing)) * weight;
        weights += weight;
        weight /= 2;
        spacing /= 2;
    }
    // Dividing by the weights really used keeps the range when spacing runs out early. Spacing and
    // octaves must be at least 1, or the divisor is zero.
    return int(sum / weights);
}

int WarpedNoise(uint64_t seed, uint64_t salt, int x, int y, int spacing, int octaves, int warp)
{
    // Read on a lattice Fine times finer, so that a move of a fraction of a
    // grid point counts.
    constexpr int Fine = 16;
    auto offset = [&](uint64_t warp_salt) {
        int64_t const n = FractalNoise(seed, warp_salt, x, y, spacing, 2) - NoiseMax / 2;
        // The centred value scales to about warp * Fine either way: warp 4 moves at most 64
        // sixteenths, or four points.
        return int(n * 2 * warp * Fine / NoiseMax);
    };
    int const dx = offset(salt + 50);
    int const dy = offset(salt + 60);
    return FractalNoise(seed, salt, x * Fine + dx, y * Fine + dy, spacing * Fine, octaves);
}

int Contour(uint64_t seed, uint64_t salt, int x, int y)
{
    int const n = WarpedNoise(seed, salt, x, y, 12, 2, 5) - NoiseMax / 2;
    return n < 0 ? -n : n;
}

}
