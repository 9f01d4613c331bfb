#pragma once
// The map reader: a map file, or a map already read whole (map_stream.h),
// into a map::Map.
#include "map/map_error.h"
#include "map/map_model.h"

#include <string>

struct MapStream;

namespace map {

// Fills MapWidth, MapHeight and the cells from a map file. Raises MapError:
// Missing or Folder before anything is read, Unreadable with the system's
// code, NotAMap for a header the grid cannot hold (the size it states is
// then left in MapWidth and MapHeight, and no cell is stored).
void ReadMap(Map& map, std::string const& FileName);

// The same from a map already read whole; only NotAMap is raised.
void ReadMap(Map& map, MapStream const& Stream);

}
