#pragma once
// A web map's tiles: the region picture at every power-of-two scale down
// from 1:1 to one tile, each level cut into square tiles in the layout web
// map viewers read (level z, column x, row y; level 0 is one tile).
#include "image/tile_encoder.h"
#include "map/map_model.h"
#include "render/region_description.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace render {

// The levels of a picture of width x height pixels, tile_size a side.
struct PyramidPlan {
    int width = 0, height = 0; // of the 1:1 picture
    int tile_size = 256;
    int deepest = 0; // the 1:1 level

    // Level z shows the picture at 2^(z - deepest), its last pixel partly
    // covered where the division is not whole.
    int LevelWidth(int z) const;
    int LevelHeight(int z) const;
    int Columns(int z) const { return (LevelWidth(z) + tile_size - 1) / tile_size; }
    int Rows(int z) const { return (LevelHeight(z) + tile_size - 1) / tile_size; }
};

PyramidPlan PlanPyramid(int width, int height, int tile_size);

// Where a finished tile goes: called from any of the drawing threads, at
// once for each tile, which the view holds only for the call.
using TileOutput = std::function<void(bool trees, int z, int x, int y, image::TileView const& tile)>;

// Draws every tile of the region of map (columns and rows as DescribeRegion
// takes them; it raises RegionOutOfRange) in each layer asked for: with objects, without, or both. The
// deepest level is drawn exactly as the full picture; the others from the
// artwork reduced for their scale (render/reduced_artwork.h), as thumbnails
// are. Levels and bands of tile rows are shared among threads; each holds a
// band of tile rows at a time, so that memory stays small whatever the
// map. A failure on any thread stops the others and is raised here.
void DrawPyramid(map::Map const& map, assets::Artwork const& artwork, Rectangle const& region, std::span<bool const> layers,
    std::span<uint8_t const> reduced, PyramidPlan const& plan, TileOutput const& output);

}
