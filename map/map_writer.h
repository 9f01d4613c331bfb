#pragma once
// Map files written: the reader's exact inverse (docs/map-format.md), every
// byte the reader ignores written as zero.
#include "map/map_model.h"

#include <cstdint>
#include <string>
#include <vector>

// The bytes of the map's file: the header, then each cell's record, row by
// row. The cells' values must already be in range (0..255, rotation 0..3).
std::vector<uint8_t> MapFileBytes(map::Map const& map);

// Writes the map's file whole or not at all (platform::AtomicFile). Raises
// as AtomicFile does.
void SaveMapFile(map::Map const& map, std::string const& name);
