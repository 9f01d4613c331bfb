#pragma once
// tilescribe-render MAP...: many maps in one run, drawn on several threads,
// each map's outcome on a line of its own.
#include "app/render_options.h"
#include "app/render_run.h"

namespace assets {
struct Artwork;
}

// Whether the options ask for a run of many maps: several maps, an output
// pattern or --output-dir. One map without either runs as it always has.
bool IsBatch(RenderOptions const& options);

// Draws every map, -j at a time; a failed map does not stop the others.
// Each map's outcome is one line on standard error, and on a terminal a
// progress line is kept below them. Returns 0 when every picture was
// written, else the highest status of the maps that failed; a command line
// that would give two maps one output is a usage error before any is drawn.
RenderStatus RunBatch(RenderOptions const& options, assets::Artwork const& artwork);
