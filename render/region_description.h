#pragma once
// A rectangle of the map described as the picture it makes, before a pixel
// is drawn: the picture is drawn band by band while it is written, so that
// none needs memory of its own size.
#include "map/map_model.h"
#include "platform/errors.h"

#include <cstdint>

namespace assets {
struct Artwork;
}

namespace render {

// Columns and rows as the command line counts them, from 0, both corners in.
struct Rectangle {
    int32_t StartX = 0, StartY = 0, EndX = 0, EndY = 0;
};

struct RegionPicture {
    Rectangle Cells;
    bool ShowTrees = false;
    int32_t Width = 0;  // pixels
    int32_t Height = 0; // pixels
    // How far the sprites of the rectangle's objects reach above the top
    // edge of their cell and below its bottom edge, in pixels.
    int32_t SpriteReachUp = 0;
    int32_t SpriteReachDown = 0;
    // Pixel rows drawn and written at a time.
    int32_t BandHeight = 0;
};

// A rectangle the map has no picture of, with what the caller needs to say
// so in its own words.
class RegionOutOfRange : public platform::Exception {
public:
    RegionOutOfRange(Rectangle const& cells, int32_t map_width, int32_t map_height);

    Rectangle cells;
    int32_t map_width, map_height;
};

// Whether the map has a picture of the rectangle: the map's last column and
// last row are never drawn, and a rectangle spans at least two columns and
// two rows.
bool RegionInRange(map::Map const& map, Rectangle const& cells);

// The picture of the rectangle's terrain and, with trees, its objects, as
// the map's ObjectSprites place them. Raises RegionOutOfRange.
RegionPicture DescribeRegion(map::Map const& map, assets::Artwork const& artwork, Rectangle const& cells, bool trees);

}
