#pragma once
// Decoding of XPM images (version 3, the C-source form) into bitmaps.
#include "image/bitmap.h"

#include <memory>
#include <string_view>

namespace image {

struct DecodedImage {
    std::shared_ptr<PixelStorage> storage;
    bool transparent = false; // at least one pixel is "None"; the storage then has a mask
};

// Reads the quoted strings of the text: the values string, the colour table
// and the pixel rows. Colours are "#RRGGBB", "#RRRRGGGGBBBB" (the high byte of
// each channel is kept), "black" or "None". Blank, tab, carriage return and
// line feed all separate tokens. Raises platform::Exception on a text it
// cannot read.
DecodedImage DecodeXpm(std::string_view text);

}
