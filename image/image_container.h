#pragma once
// The image container: "li", a count, the list's width and height, then one
// size-prefixed XPM text per image. All integers unsigned 32-bit little-endian.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace image {

struct ImageContainer {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<std::string_view> texts; // views into the container's bytes
};

// Raises platform::Exception when the bytes are not a whole container.
ImageContainer ReadImageContainer(std::span<uint8_t const> bytes);

std::string WriteImageContainer(uint32_t width, uint32_t height, std::span<std::string const> texts);

}
