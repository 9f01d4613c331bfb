#pragma once
// tilescribe-render --tiles DIR: a web map of the region, its tiles at every
// scale and a viewer that opens from the folder, put in place whole.
#include "app/render_run.h"
#include "map/map_model.h"
#include "render/region_description.h"

#include <array>
#include <cstdint>
#include <string>

// A failure that ends the run with its status; the message is reported.
struct TilesFailure {
    RenderStatus status;
    std::string message;
};

// Writes the pyramid of the map's region (columns and rows checked, -1
// resolved, the map's object sprites set) and its viewer into options.tiles, replacing an earlier pyramid
// there only once the new one is complete. Raises TilesFailure.
void WriteTiles(map::Map const& map, assets::Artwork const& artwork, render::Rectangle const& cells, RenderOptions const& options);
