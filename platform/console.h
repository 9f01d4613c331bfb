#pragma once
// The process's standard error, for the presentation without a desktop.
#include <string_view>

namespace platform {

// Writes the UTF-8 text whole; "\n" ends a line. Failures are ignored:
// there is nowhere else to report them.
void WriteStandardError(std::string_view text);

// Whether standard error is a terminal, where a line may be redrawn in place.
bool StandardErrorIsTerminal();

}
