#pragma once
#include <string>

namespace artgen {

// Writes ilTiles0..3.imagelist and ilMiniMapTiles.imagelist into dir.
bool WriteTerrainContainers(std::string const& dir);

// Writes ilTrees.imagelist into dir.
bool WriteSpriteContainer(std::string const& dir);

bool WriteBinaryFile(std::string const& path, std::string const& bytes);

}
