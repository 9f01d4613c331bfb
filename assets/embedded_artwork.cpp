#include "assets/embedded_artwork.h"

#include <cstddef>

// Start and end symbols of each container and of its index, defined in
// embedded_containers.S.
#define DECLARE_CONTAINER(name) \
    extern "C" uint8_t const name##_begin[]; \
    extern "C" uint8_t const name##_end[]; \
    extern "C" uint8_t const name##_index_begin[]; \
    extern "C" uint8_t const name##_index_end[];
DECLARE_CONTAINER(ts_ilTiles0)
DECLARE_CONTAINER(ts_ilTiles1)
DECLARE_CONTAINER(ts_ilTiles2)
DECLARE_CONTAINER(ts_ilTiles3)
DECLARE_CONTAINER(ts_ilMiniMapTiles)
DECLARE_CONTAINER(ts_ilTrees)
#undef DECLARE_CONTAINER

namespace assets {

namespace {

struct Carried {
    std::span<uint8_t const> bytes;
    std::span<uint8_t const> index;
};

#define CARRIED(name) Carried { { name##_begin, name##_end }, { name##_index_begin, name##_index_end } }
// In the order of Container.
Carried const All[] = { CARRIED(ts_ilTiles0), CARRIED(ts_ilTiles1), CARRIED(ts_ilTiles2), CARRIED(ts_ilTiles3),
    CARRIED(ts_ilMiniMapTiles), CARRIED(ts_ilTrees) };
#undef CARRIED

}

std::span<uint8_t const> ContainerBytes(Container which)
{
    return All[size_t(which)].bytes;
}

std::span<uint8_t const> ContainerIndex(Container which)
{
    return All[size_t(which)].index;
}

}
