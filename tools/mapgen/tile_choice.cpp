#include "tools/mapgen/tile_choice.h"

#include "tools/mapgen/random.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace mapgen {

namespace {

constexpr uint64_t TileSalt = 500;

using Placement = tiles::TileCatalogue::Placement;

// The picture a tile shows: a few tiles repeat an earlier tile's picture.
int PictureOf(tiles::TileCatalogue const& catalogue, int tile)
{
    int const same_as = catalogue.entries[size_t(tile)].same_as;
    return same_as >= 0 ? same_as : tile;
}

// The hashed choice, or the next after it whose picture differs from those
// to the left and above: a picture never meets itself, so a straight shore
// or a field of one terrain shows no repeat.
Placement Pick(tiles::TileCatalogue const& catalogue, std::vector<Placement> const& found, size_t first, int left, int above)
{
    for (size_t k = 0; k < found.size(); ++k) {
        auto const& p = found[(first + k) % found.size()];
        int const picture = PictureOf(catalogue, p.tile);
        if (picture != left && picture != above)
            return p;
    }
    return found[first];
}

}

void ChooseTiles(GeneratedMap& map, Landscape const& land, tiles::TileCatalogue const& catalogue, uint64_t seed)
{
    for (int cy = 0; cy < map.height; ++cy)
        for (int cx = 0; cx < map.width; ++cx) {
            auto found = catalogue.Find(land.CellCorners(cx, cy));
            // One-terrain tiles stay unturned: turning them turns their wave
            // streaks, ripples and light, and the variants vary enough.
            std::erase_if(found, [&](auto const& p) { return catalogue.entries[size_t(p.tile)].kind == tiles::Kind::Base && p.rotation != 0; });
            if (found.empty())
                throw std::runtime_error("no tile fits cell " + std::to_string(cx) + "," + std::to_string(cy));
            int const left = cx > 0 ? PictureOf(catalogue, map.At(cx - 1, cy).terrain) : -1;
            int const above = cy > 0 ? PictureOf(catalogue, map.At(cx, cy - 1).terrain) : -1;
            auto const pick = Pick(catalogue, found, size_t(Below(HashAt(seed, cx, cy, TileSalt), int(found.size()))), left, above);
            map.At(cx, cy).terrain = uint8_t(pick.tile);
            map.At(cx, cy).rotation = uint8_t(pick.rotation);
        }
}

}
