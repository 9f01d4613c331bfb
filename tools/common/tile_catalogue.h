#pragma once
// The tile catalogue: what every terrain tile number 0 to 255 shows, read
// from assets/tile_catalogue.tsv (see docs/tile-catalogue.md). The artwork
// generator paints from it; the map generator picks tiles and rotations by it.
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tiles {

enum class Terrain {
    Grass,
    Earth,
    Sand,
    Rock,
    Water,
    Lava,
    Paving,
    Planks
};
constexpr int TerrainCount = 8;

enum class Kind {
    Base,    // one terrain over the whole tile
    Edge,    // terrain nw/ne along the top side, se/sw below
    Outer,   // nw terrain in the top-left corner, the other terrain elsewhere
    Inner,   // se terrain in the bottom-right corner, the other terrain elsewhere
    Warning, // the warning sign
    Black,   // solid black
    Glow,    // black with a brown glow in one corner
    Stones,  // black with a lit row of stones along one edge
};

// Corners in clockwise order from the top-left.
enum Corner {
    NW = 0,
    NE = 1,
    SE = 2,
    SW = 3
};
using Corners = std::array<Terrain, 4>;

struct TileEntry {
    int tile = 0;
    Kind kind = Kind::Base;
    Corners corners {}; // at rotation 0; meaningful for Base, Edge, Outer, Inner
    int variant = 0;
    int same_as = -1; // tile number of an identical picture painted first, or -1
    std::string note;

    bool IsTerrain() const { return kind <= Kind::Inner; }
};

// Rotation r shows the picture turned r quarter turns clockwise, so the
// terrain of corner c at rotation 0 sits at corner (c + r) % 4.
Corners CornersAt(Corners const& at_rotation0, int rotation);

struct TileCatalogue {
    std::array<TileEntry, 256> entries;

    // Tiles and rotations whose corners are exactly these, in tile order.
    struct Placement {
        int tile;
        int rotation;
    };
    std::vector<Placement> Find(Corners const& wanted) const;
};

char const* TerrainName(Terrain t);
std::optional<Terrain> TerrainFromName(std::string const& name);

// Raises std::runtime_error naming the line on a malformed or incomplete file.
TileCatalogue ReadTileCatalogue(std::string const& path);

// The catalogue of this source tree.
std::string DefaultCataloguePath();

}
