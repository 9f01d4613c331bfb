#pragma once
// A rectangle of the map drawn and written as a picture file: what a run
// asks of the drawing.
#include "map/map_data.h"

#include <cstdint>
#include <string>

// RenderRegion, then SaveRegionBitmap when the rectangle was accepted; a
// rectangle out of range is refused with a message, and nothing is written.
void SaveRegionPicture(TMapData& Map, int32_t StartX, int32_t StartY, int32_t EndX, int32_t EndY,
    std::string const& ShowTrees, std::string const& FileName);
