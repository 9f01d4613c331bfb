#pragma once
// tiles.json, which describes a pyramid: its levels, tile size, layers and
// the picture, map and region it shows. Viewers and scripts read it, and a
// later run knows by it a folder it may replace.
#include "render/tile_pyramid.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct TilesMetadata {
    render::PyramidPlan plan;
    std::string format;                    // "png" or "webp"
    std::vector<bool> layers;              // true: with objects
    int32_t map_width = 0, map_height = 0; // cells
    std::array<int32_t, 4> region {};
};

// The layer's folder in the pyramid.
inline char const* LayerFolder(bool trees) { return trees ? "trees" : "terrain"; }

// The name every pyramid's metadata has.
inline constexpr char MetadataName[] = "tiles.json";

// What identifies a pyramid's metadata.
inline constexpr char MetadataMark[] = "\"generator\": \"tilescribe-render\"";

std::string MetadataJson(TilesMetadata const& m);
