#pragma once
// The artwork carried inside the executable: the containers of XPM texts
// (for the tools and tests), and their pictures decoded (for the program).
#include <cstdint>
#include <span>

namespace assets {

enum class Container {
    Tiles0,
    Tiles1,
    Tiles2,
    Tiles3,
    MiniMapTiles,
    Trees
};

std::span<uint8_t const> ContainerBytes(Container which);

// Its pictures decoded when the program was built (image::WriteDecodedPictures):
// what the program itself carries and draws from.
std::span<uint8_t const> DecodedPictures(Container which);

}
