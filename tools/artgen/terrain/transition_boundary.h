#pragma once
// Where two terrains of a transition tile meet: a signed field on the
// picture plane whose zero line is the boundary, about one unit per pixel.
//
// The picture's sides lie at -1 and 39 (orientation 0 shows pixels 0..39,
// the turned ones -2..37), and the boundary crosses every side it meets at
// 19, square to the side. An edge tile's boundary runs from the left side to
// the right side; an outer or inner tile's is an arc about the corner, which
// meets both sides square by its nature. Noise displaces the line, most in
// the middle of its run and not at all in the last pixels before a side.
#include "tools/common/tile_catalogue.h"

#include <cstdint>

namespace artgen {

struct Boundary {
    tiles::Kind kind = tiles::Kind::Edge;
    uint32_t seed = 0;
    double amplitude = 1; // how far the line wanders, relative to the usual

    // Positive on the side of the tile's nw terrain.
    double Field(double x, double y) const;
    // 0 within two pixels of a side, 1 well inside the tile.
    static double Freedom(double x, double y, double near, double far);
    // A coordinate along the boundary, in pixels, for textures that follow it.
    double Along(double x, double y) const;
};

}
