#pragma once
// The background of --pad: a colour, or no colour at all.
#include <cstdint>
#include <string>

struct PadColour {
    bool transparent = false;
    uint8_t red = 0, green = 0, blue = 0;
};

// "#rrggbb", "#rgb", "transparent" or one of a few colour names (black,
// white, grey or gray, silver, red, green, blue, yellow, cyan, magenta), in
// any case. Raises UsageError naming --pad.
PadColour ParsePadColour(std::string const& text);
