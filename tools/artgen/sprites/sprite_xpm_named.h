#pragma once
// The second sprite text layout, kept by the wheat fields and the cross: a
// named array, carriage return and line feed after every line, a tab between
// key and "c", the transparent colour keyed by a blank, one character per
// pixel, and "};" straight after the last row.
#include "tools/artgen/xpm_writer.h"

#include <string>

namespace artgen {

// array_name is the declaration's name, e.g. "richwheet_xpm". At most 91
// colours besides the transparent one.
std::string WriteNamedSpriteXpm(IndexedImage const& image, std::string const& array_name);

}
