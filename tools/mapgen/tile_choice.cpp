#include "tools/mapgen/tile_choice.h"

#include "tools/mapgen/random.h"

#include <stdexcept>
#include <string>

namespace mapgen {

namespace {

constexpr uint64_t TileSalt = 500;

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
            auto const pick = found[size_t(Below(HashAt(seed, cx, cy, TileSalt), int(found.size())))];
            map.At(cx, cy).terrain = uint8_t(pick.tile);
            map.At(cx, cy).rotation = uint8_t(pick.rotation);
        }
}

}
