#pragma once
// Every call the library makes into the core (map/, render/), in one place,
// over the library's own plain data.
#include "image/byte_sink.h"
#include "image/picture_encoder.h"
#include "library/map_handle.h"
#include "render/thumbnail_size.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace library {

// A picture resolved from the caller's options: the region's corners (no
// -1 left), what is drawn, and its size in pixels.
struct Drawing {
    std::array<int32_t, 4> region {};
    bool trees = true;
    bool minimap = false;
    PictureSize size;
};

// A map file's bytes, read whole, parsed as strictly as tilescribe-render
// reads a map; name is what messages call it. Fails TILESCRIBE_BAD_MAP.
tilescribe_map ParseMap(std::string const& name, std::vector<uint8_t> bytes);

// The named file (or pipe) read whole and parsed. Fails TILESCRIBE_BAD_MAP.
tilescribe_map ReadMapFile(std::string const& path);

// Writes the map's file atomically. Fails TILESCRIBE_CANNOT_WRITE.
void SaveMap(tilescribe_map const& map, std::string const& path);

// Whether the core draws the rectangle of this map.
bool RegionInRange(tilescribe_map const& map, std::array<int32_t, 4> const& region);

// Draws the picture into the encoder, band by band, and finishes it. The
// cells must be in range.
void Draw(tilescribe_map const& map, Drawing const& drawing, image::PictureEncoder& encoder);

std::unique_ptr<image::PictureEncoder> MakeEncoder(tilescribe_format format, int width, int height, image::ByteSink& sink);

}
