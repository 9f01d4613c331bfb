#pragma once
// Deterministic noise on the plane. Only +, -, *, / and comparisons on
// doubles, so every machine computes the same values.
#include <cstdint>

namespace artgen {

// A well-mixed 32-bit hash of a lattice point and a seed.
uint32_t Hash(int32_t x, int32_t y = 0, uint32_t seed = 0);

// Hash as a value in [0, 1).
double Hash01(int32_t x, int32_t y, uint32_t seed);

// Smooth value noise in [0, 1) with one lattice step per unit.
double ValueNoise(double x, double y, uint32_t seed);

// Sum of octaves of value noise, each of half the size and half the weight
// of the one before; in [0, 1).
double Fbm(double x, double y, uint32_t seed, int octaves);

// Nearest and second-nearest distances to jittered feature points, one per
// square cell of the given size, and an id of the nearest point's cell.
struct CellDistances {
    double f1 = 0, f2 = 0;
    uint32_t id = 0;
};
CellDistances Cells(double x, double y, double cell_size, uint32_t seed);

// The nearest of short straight strokes, one centred in each square cell of
// the given size at its own angle, so that the strokes have no preferred
// direction and look alike in every quarter turn. d is the distance to the
// stroke, id identifies it.
struct StrokeHit {
    double d = 1e9;
    uint32_t id = 0;
};
StrokeHit Strokes(double x, double y, double cell_size, double half_length, uint32_t seed);

double SmoothStep(double edge0, double edge1, double x);
double Clamp01(double x);

}
