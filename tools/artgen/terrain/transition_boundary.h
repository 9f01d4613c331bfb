#pragma once
// Where two terrains of a transition tile meet: a signed field on the
// picture plane whose zero line is the boundary, about one unit per pixel.
//
// The picture's sides lie at -1 and 39 (orientation 0 shows pixels 0..39,
// the turned ones -2..37), and the boundary crosses every side it meets at
// 19, square to the side. An edge tile's boundary runs from the left side to
// the right side; an outer or inner tile's is an arc about the corner, which
// meets both sides square by its nature.
//
// The line's bays and points are a stretch of one long imagined shore per
// pair of terrains, and each variant of a tile shows a stretch of its own,
// so a row of tiles along a straight shore shows no repeating shape. The
// stretch is bent to meet the fixed points at both ends, and is held square
// to the side in the last few pixels.
#include "tools/common/tile_catalogue.h"

#include <cstdint>

namespace artgen {

struct Boundary {
    tiles::Kind kind = tiles::Kind::Edge;
    uint32_t seed = 0;    // the tile's own small wobbles
    uint32_t shore = 0;   // the imagined shore the line's course is cut from
    double stretch = 0;   // where along that shore the tile's run starts, in pixels
    double amplitude = 1; // how far the line wanders, relative to the usual

    // Positive on the side of the tile's nw terrain.
    double Field(double x, double y) const;
    // 0 within two pixels of a side, 1 well inside the tile.
    static double Freedom(double x, double y, double near, double far);
    // A coordinate along the boundary, in pixels, for textures that follow it.
    double Along(double x, double y) const;
    // Where (x, y) lies along the imagined shore, in pixels: Along, moved to
    // the tile's stretch, for foam and grass that continue from tile to tile.
    double Run(double x, double y) const;
    // How long the run from side to side is, in the units of Run.
    double RunLength() const;
};

}
