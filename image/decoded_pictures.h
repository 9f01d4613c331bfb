#pragma once
// Decoded pictures: the pictures of an image container, decoded when the
// program is built, so that the program draws straight from the bytes it
// carries: no decoding, and no memory of its own for the artwork.
//
// All integers unsigned, little-endian.
//   header: "dp", count (4), the list's width (4) and height (4), then one
//           4-byte offset per picture, from the start of the bytes
//   picture, at an offset that is a multiple of 16: width (4), height (4),
//           transparent (4: 1 when a pixel is "None", else 0), the pixel rows
//           as a storage holds them (bottom row first, blue-green-red, rows
//           padded to 4 bytes); when transparent, then the mask laid out
//           alike and each row's opaque span, top row first, as begin (2)
//           and end (2)
#include "image/xpm.h"

#include <cstdint>
#include <span>
#include <string>

namespace image {

struct DecodedPicturesHeader {
    uint32_t count = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};

// Decodes every text of a container (see DecodeXpm). Raises as
// ReadImageContainer and DecodeXpm.
std::string WriteDecodedPictures(std::span<uint8_t const> container);

// Raises platform::Exception when the bytes do not start with a header.
DecodedPicturesHeader ReadDecodedPicturesHeader(std::span<uint8_t const> pictures);

// Picture `number`, its pixels and mask the carried bytes themselves, which
// must outlive it.
DecodedImage ReadDecodedPicture(std::span<uint8_t const> pictures, size_t number);

}
