#pragma once
// tilescribe-render --tiles DIR: a web map of the region, its tiles at every
// scale and a viewer that opens from the folder, put in place whole.
#include "app/render_run.h"

#include <array>
#include <cstdint>
#include <string>

class TMapData;

// A failure that ends the run with its status; the message is reported.
struct TilesFailure {
    RenderStatus status;
    std::string message;
};

// Writes the pyramid of the map's region (columns and rows checked, -1
// resolved) and its viewer into options.tiles, replacing an earlier pyramid
// there only once the new one is complete. Raises TilesFailure.
void WriteTiles(TMapData& map, std::array<int32_t, 4> const& region, RenderOptions const& options);
