#pragma once
// Writing the two XPM text layouts the program carries.
#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(Rgb const&) const = default;
};

// An indexed picture: palette and one palette index per pixel, top row first.
// For sprites, index -1 marks a transparent pixel.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<Rgb> palette;
    std::vector<int> pixels;
};

// The terrain layout: unnamed array, 16-bit colours "#RRRRGGGGBBBB" (each
// byte doubled) or "black", one key character up to 92 colours, two above.
std::string WriteTileXpm(IndexedImage const& image);

// The common sprite layout: array "graphic", 6-digit colours, one key
// character up to 77 colours, two from 78. The transparent colour "None" is
// colour transparent_slot of the table (0 with key "." or "..", 1 with key
// ",", 2 with key "-"; slots above 0 need one key character).
std::string WriteSpriteXpm(IndexedImage const& image, int transparent_slot = 0);

}
