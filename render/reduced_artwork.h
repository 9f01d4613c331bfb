#pragma once
// The artwork reduced for thumbnails, as map tile servers keep zoom levels:
// each tile and sprite averaged over squares of factor x factor pixels, as a
// map drawn at 1/factor of its size shows it. tools/reduceart makes it when
// the program is built, and tilescribe-render carries it.
//
// All integers little-endian, unsigned unless said.
//   header:  "rl", the level count (2), then for each level its factor (4),
//            and the offsets (4 each, from the start of the bytes) of its
//            tile table and of its sprite table
//   tile table: 4 x 256 offsets (4), tile set by tile set, terrain by
//            terrain; 0 where the set has no such tile
//   tile:    (40 / factor)^2 squares, top row first: blue, green, red
//   sprite table: 256 offsets (4), one for each object id; 0 for none
//   sprite:  left and top (4 each, signed: in squares, from the cell's
//            top-left square), width and height (2 each, in squares), then
//            its squares, top row first: blue, green, red, coverage. The
//            colour is the sum of the opaque pixels' colours in the square
//            divided by the square's pixel count, so premultiplied by the
//            coverage, the share of the square those pixels cover (255 =
//            all of it). Sprites are placed by the object sprite table, and
//            their offsets need not fall on a square's edge: each is reduced
//            over the squares it really covers.
#include "assets/artwork.h"
#include "map/map_model.h"

#include <cstdint>
#include <span>
#include <string>

// The factors kept: each divides the 40-pixel cell.
inline constexpr int ReducedFactors[] = { 2, 4, 5, 8, 10, 20, 40 };

struct ReducedSprite {
    int left = 0, top = 0;
    int width = 0, height = 0;
    uint8_t const* squares = nullptr; // blue, green, red, coverage
};

// Where a cell's tile is kept in a level's tile table.
inline size_t ReducedTileIndex(int32_t rotation, int32_t terrain)
{
    return size_t(assets::Artwork::TileSetIndex(rotation) * 256 + (terrain & 255));
}

// One level of the carried bytes.
class ReducedArtwork {
public:
    // factor is one of ReducedFactors. Raises platform::Exception when the
    // bytes hold no such level.
    // The map's ObjectSprites and the full-size artwork only name what is
    // missing when an entry is.
    ReducedArtwork(std::span<uint8_t const> bytes, map::Map const& map, assets::Artwork const& artwork, int factor);

    int TileSize() const { return 40 / factor_; }

    // TileSize() x TileSize() squares of blue, green, red, top row first.
    // Raises as the tile set's Entry where the set has no such tile.
    uint8_t const* Tile(int32_t rotation, int32_t terrain) const;

    // The sprite of an object id. Raises as the sprite list's Entry where
    // the id has none.
    ReducedSprite Sprite(int32_t object_id) const;

private:
    std::span<uint8_t const> bytes_;
    map::Map const& map_;
    assets::Artwork const& artwork_;
    int factor_;
    size_t tiles_ = 0, sprites_ = 0; // the level's tables
};
