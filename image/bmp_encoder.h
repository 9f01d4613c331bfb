#pragma once
// 24-bit uncompressed BMP files with the 40-byte information header.
#include "image/bitmap.h"

#include <array>
#include <cstdint>
#include <string>

namespace platform {

using BmpHeaders = std::array<uint8_t, 54>;

// The file header and the information header for a bitmap of this size.
BmpHeaders EncodeBmpHeaders(int width, int height);

// Writes the bitmap as a BMP file, whatever the name's extension. The file
// appears only when it is complete (see WriteFileAtomically).
void SaveBitmapToFile(TBitmap const& bitmap, std::string const& name);

}
