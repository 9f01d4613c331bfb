#pragma once
// tilescribe-render --info: what a script planning regions asks of a map,
// as JSON.
#include "map/map_model.h"

#include <string>

// The version of the JSON's layout, its "schema" key: raised only when a key
// changes its meaning or goes; new keys may come without it.
inline constexpr int MapInfoSchema = 1;

// The map's facts as one JSON object, with a line end: its size in cells,
// the region --region draws by default and the picture's size in pixels
// (null when the map has no region to draw), and the terrain tiles and
// objects its cells use, with how many cells use each.
std::string MapInfoJson(map::Map const& map, std::string const& name);
