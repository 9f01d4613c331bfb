#include "assets/embedded_artwork.h"

#include "assets/carried_bytes.h"

#include <cstddef>

// Defined in embedded_pictures.S; kept apart from the containers, so that
// the program, which draws from these alone, carries only these.
DECLARE_CARRIED(ts_ilTiles0_pictures)
DECLARE_CARRIED(ts_ilTiles1_pictures)
DECLARE_CARRIED(ts_ilTiles2_pictures)
DECLARE_CARRIED(ts_ilTiles3_pictures)
DECLARE_CARRIED(ts_ilMiniMapTiles_pictures)
DECLARE_CARRIED(ts_ilTrees_pictures)

namespace assets {

std::span<uint8_t const> DecodedPictures(Container which)
{
    // In the order of Container.
    std::span<uint8_t const> const all[] = { CARRIED(ts_ilTiles0_pictures), CARRIED(ts_ilTiles1_pictures),
        CARRIED(ts_ilTiles2_pictures), CARRIED(ts_ilTiles3_pictures), CARRIED(ts_ilMiniMapTiles_pictures),
        CARRIED(ts_ilTrees_pictures) };
    return all[size_t(which)];
}

}
