#pragma once
// 24-bit uncompressed BMP files with the 40-byte information header.
#include "image/bitmap.h"
#include "image/byte_sink.h"

#include <array>
#include <cstdint>

namespace image {

using BmpHeaders = std::array<uint8_t, 54>;

// The file header and the information header for a bitmap of this size.
BmpHeaders EncodeBmpHeaders(int width, int height);

// Writes the bitmap as a BMP file to the sink, headers and rows in one
// write. Raises what the sink raises.
void SaveBitmapToFile(TBitmap const& bitmap, ByteSink& sink);

}
