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
            auto const found = catalogue.Find(land.CellCorners(cx, cy));
            if (found.empty())
                throw std::runtime_error("no tile fits cell " + std::to_string(cx) + "," + std::to_string(cy));
            auto const pick = found[size_t(Below(HashAt(seed, cx, cy, TileSalt), int(found.size())))];
            map.At(cx, cy).terrain = uint8_t(pick.tile);
            map.At(cx, cy).rotation = uint8_t(pick.rotation);
        }
}

}
