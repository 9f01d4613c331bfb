#include "assets/embedded_artwork.h"

// Start and end symbols of each container, defined in embedded_containers.S.
#define DECLARE_CONTAINER(name) \
    extern "C" uint8_t const name##_begin[]; \
    extern "C" uint8_t const name##_end[];
DECLARE_CONTAINER(ts_ilTiles0)
DECLARE_CONTAINER(ts_ilTiles1)
DECLARE_CONTAINER(ts_ilTiles2)
DECLARE_CONTAINER(ts_ilTiles3)
DECLARE_CONTAINER(ts_ilMiniMapTiles)
DECLARE_CONTAINER(ts_ilTrees)
#undef DECLARE_CONTAINER

namespace assets {

std::span<uint8_t const> ContainerBytes(Container which)
{
#define SPAN(name) std::span<uint8_t const>(name##_begin, name##_end)
    switch (which) {
    case Container::Tiles0:
        return SPAN(ts_ilTiles0);
    case Container::Tiles1:
        return SPAN(ts_ilTiles1);
    case Container::Tiles2:
        return SPAN(ts_ilTiles2);
    case Container::Tiles3:
        return SPAN(ts_ilTiles3);
    case Container::MiniMapTiles:
        return SPAN(ts_ilMiniMapTiles);
    case Container::Trees:
        return SPAN(ts_ilTrees);
    }
#undef SPAN
    return {};
}

}
