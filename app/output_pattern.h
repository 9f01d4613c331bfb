#pragma once
// Output names for a run of many maps: -o with fields that each map fills in.
#include <string>

// Whether the name holds a field: %n (the map's name without its
// extension), %f (its name with it), %d (its folder) or %% (a percent
// sign). Any other % is kept as it is, as names like "50%.png" have always
// been.
bool IsOutputPattern(std::string const& name);

// The pattern with each field filled in for the map.
std::string ExpandOutputPattern(std::string const& pattern, std::string const& map);

// The map's name with `extension` (".png") in place of its own: where its
// picture goes when no output is named.
std::string BesideTheMap(std::string const& map, std::string const& extension);
