#pragma once
// One run of tilescribe-render: the map read, the picture drawn and written.
#include "app/render_options.h"

namespace assets {
struct Artwork;
}

// The exit statuses, one for each kind of failure a script may act on.
enum class RenderStatus {
    Success = 0,
    Failure = 1,     // unexpected: memory ran out, a library failed
    Usage = 2,       // the command line asks for nothing sensible
    BadMap = 3,      // the map file cannot be read or is not a complete map
    OutOfRange = 4,  // the region lies outside the map's drawable cells
    CannotWrite = 5, // the picture cannot be written
};

// How one map's run ended: its status and, for a failure, the line that
// says why (with its line end), not yet written.
struct RenderOutcome {
    RenderStatus status;
    std::string message;
};

// Draws and writes the picture of options.map, reporting nothing: for runs
// of many maps, which report each map's outcome themselves.
RenderOutcome RenderOne(RenderOptions const& options, assets::Artwork const& artwork);

// --info: the map's facts as JSON on standard output.
RenderStatus RunInfo(RenderOptions const& options);

// Does what the options ask; every failure has been reported on standard
// error, in one line, when it returns.
RenderStatus RunRender(RenderOptions const& options, assets::Artwork const& artwork);

// Reports a failure on standard error: "tilescribe-render: TEXT".
void ReportFailure(std::string const& text);

// The line ReportFailure writes, in the one layout "FILE: cause".
std::string FailureLine(std::string const& text);

// What a usage error's line ends with.
inline constexpr char const* UsageHint = "; try 'tilescribe-render --help'";

// Reports a wrong command line, pointing to --help.
void ReportUsageError(std::string const& text);
