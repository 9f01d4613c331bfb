#pragma once
// The caller's tilescribe_render_options checked against a map and resolved
// into the picture they ask for.
#include "library/core_calls.h"

namespace library {

// Fails TILESCRIBE_USAGE for options that ask for nothing sensible,
// TILESCRIBE_OUT_OF_RANGE for a region outside the map's drawable cells and
// TILESCRIBE_BAD_MAP for a cell out of range.
Drawing Resolve(tilescribe_map const* map, tilescribe_render_options const* options);

}
