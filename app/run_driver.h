#pragma once
// The run itself, from the command line's arguments to the written picture,
// and the run's one map.
#include "assets/artwork.h"
#include "render/map_data.h"

#include <string>
#include <vector>

// The command line without the program name; set by main.
extern std::vector<std::string> CommandLineArguments;

// The run's one map, created by the run once the checks pass; it lives until
// the process ends.
extern TMapData* MapData;

// Checks the arguments, loads the map, draws the rectangle with the artwork
// and writes it, then ends the application. A refusal is shown and ends the
// application too; an error raised on the way is left to the caller.
void RunProgram(assets::Artwork const& artwork);
