/*
 * Plain arithmetic on each channel by itself. Nothing is clamped or rounded: Add and Scale can
 * leave 0..255, and Mix extrapolates for t outside 0..1.
 */
#pragma once
// Colours with real-valued channels on the 0..255 scale, for painting.
namespace artgen {

struct Rgbf {
    double r = 0, g = 0, b = 0;
};

inline Rgbf Mix(Rgbf a, Rgbf b, double t) { return { a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t }; }
inline Rgbf Scale(Rgbf a, double k) { return { a.r * k, a.g * k, a.b * k }; }
inline Rgbf Add(Rgbf a, double d) { return { a.r + d, a.g + d, a.b + d }; }
inline Rgbf Add(Rgbf a, Rgbf b) { return { a.r + b.r, a.g + b.g, a.b + b.b }; }

}
