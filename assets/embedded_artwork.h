#pragma once
// The artwork containers carried inside the executable.
#include <cstdint>
#include <span>

namespace assets {

enum class Container { Tiles0, Tiles1, Tiles2, Tiles3, MiniMapTiles, Trees };

std::span<uint8_t const> ContainerBytes(Container which);

// Its index (platform::WriteImageContainerIndex), made when the program is built.
std::span<uint8_t const> ContainerIndex(Container which);

}
