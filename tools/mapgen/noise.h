#pragma once
// Value noise and fractal sums of it in integer arithmetic, so that a seed
// gives the same landscape on every machine.
#include <cstdint>

namespace mapgen {

constexpr int NoiseMax = 65535;

// Smoothly interpolated random values on a lattice of `spacing` grid points;
// 0..NoiseMax.
int ValueNoise(uint64_t seed, uint64_t salt, int x, int y, int spacing);

// Octaves of value noise, each half the spacing and half the weight of the
// one before, starting at `spacing`; 0..NoiseMax.
int FractalNoise(uint64_t seed, uint64_t salt, int x, int y, int spacing, int octaves);

// FractalNoise read at a point that two smoother noise fields move by up to
// `warp` grid points, so that its shapes bend and wind instead of lining up
// with the lattice; 0..NoiseMax.
int WarpedNoise(uint64_t seed, uint64_t salt, int x, int y, int spacing, int octaves, int warp);

// How far a warped noise field lies from its middle value, 0..NoiseMax / 2:
// low along winding lines, for paths to follow.
int Contour(uint64_t seed, uint64_t salt, int x, int y);

}
