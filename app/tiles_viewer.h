#pragma once
// The viewer a pyramid opens in: index.html and the carried files beside
// it, and what it reads of this map: tiles.js (the metadata as a script, as
// a page opened from the file system may not read tiles.json), cells.js (the
// region's tiles and objects) and overview.png (the mini-map colours).
#include "app/tiles_metadata.h"
#include "map/map_model.h"

#include <filesystem>

namespace assets {
struct Artwork;
}

void WriteViewer(std::filesystem::path const& root, map::Map const& map, assets::Artwork const& artwork, TilesMetadata const& m);
