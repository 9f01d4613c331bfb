// The tiles of a build that links no picture library: the system's codec
// writes pictures without transparency, which the edge tiles need.
#include "image/tile_encoder.h"

#include "platform/errors.h"

namespace image {

std::vector<uint8_t> EncodePngTile(TileView const&)
{
    throw platform::Exception("tiles are not available on Windows");
}

std::vector<uint8_t> EncodeWebpTile(TileView const&)
{
    throw platform::Exception("WebP is not available on Windows; write PNG or BMP");
}

}
