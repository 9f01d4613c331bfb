#pragma once
// What the entry point hands the run driver, and the run's one map.
#include "map/map_data.h"

#include <string>
#include <vector>

// The command line without the program name; set by main.
extern std::vector<std::string> CommandLineArguments;

// The run's one map, created by the run once the checks pass; it lives until
// the process ends.
extern TMapData* MapData;
