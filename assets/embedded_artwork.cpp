/*
 * Finds a container's carried bytes by using its enum value as an array index.
 */
#include "assets/embedded_artwork.h"

#include "assets/carried_bytes.h"

#include <cstddef>

// Defined in embedded_containers.S.
DECLARE_CARRIED(ts_ilTiles0)
DECLARE_CARRIED(ts_ilTiles1)
DECLARE_CARRIED(ts_ilTiles2)
DECLARE_CARRIED(ts_ilTiles3)
DECLARE_CARRIED(ts_ilMiniMapTiles)
DECLARE_CARRIED(ts_ilTrees)

namespace assets {

std::span<uint8_t const> ContainerBytes(Container which)
{
    // In the order of Container.
    std::span<uint8_t const> const all[] = { CARRIED(ts_ilTiles0), CARRIED(ts_ilTiles1), CARRIED(ts_ilTiles2),
        CARRIED(ts_ilTiles3), CARRIED(ts_ilMiniMapTiles), CARRIED(ts_ilTrees) };
    // Trees, the last value, is index 5. The span refers to bytes in the executable, so it
    // outlives the array.
    return all[size_t(which)];
}

}
