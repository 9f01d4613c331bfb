#pragma once
// The artwork reduced for thumbnails: each tile and sprite averaged over
// squares of factor x factor pixels, as a map drawn at 1/factor of its size
// would show it. Entries are reduced when first drawn, so a run pays only
// for the tiles and objects its map holds.
#include "map/map_data.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

// Colours as floats, red-green-blue, while a thumbnail is drawn.
struct LinearColour {
    float r = 0, g = 0, b = 0;
};

// A sprite over its squares: the summed colour of its opaque pixels in each
// square divided by the square's pixel count (so premultiplied), and the
// share of the square they cover.
struct ReducedSprite {
    int left = 0, top = 0;     // in squares, from the cell's top-left square
    int width = 0, height = 0; // in squares
    std::vector<LinearColour> colour;
    std::vector<float> coverage;
};

class ReducedArtwork {
public:
    // factor divides the 40-pixel cell: 1, 2, 4, 5, 8, 10, 20 or 40.
    ReducedArtwork(TMapData const& map, int factor);

    int Factor() const { return factor_; }
    int TileSize() const { return 40 / factor_; }

    // TileSize() x TileSize() squares, top row first.
    std::vector<LinearColour> const& Tile(int32_t rotation, int32_t terrain);

    // The sprite of an object id, placed by the object sprite table. Its
    // offsets need not fall on a square's edge: the sprite is reduced over
    // the squares it really covers.
    ReducedSprite const& Sprite(int32_t object_id);

private:
    TMapData const& map_;
    int factor_;
    std::map<int, std::vector<LinearColour>> tiles_;
    std::array<std::unique_ptr<ReducedSprite>, 256> sprites_ {};
};
