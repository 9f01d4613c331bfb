#pragma once
// The small square pictures a web map is cut into: each encoded whole, in
// memory, so that many can be encoded at once on different threads.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace image {

// A size x size tile whose top-left width x height pixels come from a
// picture (rows of blue, green, red; stride bytes from one row to the next,
// negative for a bitmap stored bottom row first). The rest of an edge tile
// lies outside the picture and is transparent, so that a viewer never
// stretches a tile to fill it.
struct TileView {
    uint8_t const* top = nullptr;
    std::ptrdiff_t stride = 0;
    int width = 0, height = 0;
    int size = 0;

    uint8_t const* Row(int y) const { return top + std::ptrdiff_t(y) * stride; }
    bool Whole() const { return width == size && height == size; }
};

// PNG: a whole tile as RGB, an edge tile as RGBA. The bytes of a file, into
// out, whose memory a caller encoding many tiles keeps from one to the next:
// a tile's worth allocated afresh for each is memory the allocator keeps.
void EncodePngTile(TileView const& tile, std::vector<uint8_t>& out);

// Lossless WebP, with alpha only where the tile has transparent pixels.
void EncodeWebpTile(TileView const& tile, std::vector<uint8_t>& out);

}
