// The tiles of a build that links no picture library: PNG through the
// system's own codec, with alpha for an edge tile; no WebP.
#include "image/tile_encoder.h"

#include "platform/errors.h"
#include "platform/picture_writer.h"

#include <algorithm>

namespace image {

void EncodePngTile(TileView const& tile, std::vector<uint8_t>& out)
{
    bool const alpha = !tile.Whole();
    int const channels = alpha ? 4 : 3;
    platform::SystemPictureWriter writer(platform::SystemPictureFormat::Png, tile.size, tile.size, 0, alpha);
    std::vector<uint8_t> row(size_t(tile.size) * size_t(channels), 0);
    for (int y = 0; y < tile.size; ++y) {
        if (y >= tile.height) {
            std::fill(row.begin(), row.end(), uint8_t(0)); // outside the picture: transparent
        } else if (!alpha) {
            std::copy_n(tile.Row(y), row.size(), row.begin());
        } else {
            uint8_t const* in = tile.Row(y);
            for (int x = 0; x < tile.width; ++x, in += 3) {
                std::copy_n(in, 3, &row[size_t(x) * 4]);
                row[size_t(x) * 4 + 3] = 255;
            }
        }
        writer.Row(row.data());
    }
    writer.Finish([&](std::span<uint8_t const> bytes) { out.assign(bytes.begin(), bytes.end()); });
}

void EncodeWebpTile(TileView const&, std::vector<uint8_t>&)
{
    throw platform::Exception("WebP is not available on Windows; write PNG, JPEG or BMP");
}

}
