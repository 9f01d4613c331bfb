#pragma once
// The ISA-L level that PNG pictures and PNG tiles are deflated at, and the
// working memory it needs.
#include <cstdint>
#include <isa-l/igzip_lib.h>

namespace image {

// Level 3, the one whose bytes depend on nothing but the pixels: levels 1
// and 2 deflate rows that repeat a few bytes (a plain stretch of terrain, a
// mini-map) differently depending on where the stream's state lies in
// memory, so that a picture or a tile came out in other bytes in about one
// run in a hundred. Its small working buffer is enough for a tile of a few
// hundred KiB and touches less memory, which a thumbnail pays for page by
// page.
constexpr uint32_t PngDeflateLevel = 3;
constexpr uint32_t PngLevelBufferSize = ISAL_DEF_LVL3_SMALL;

}
