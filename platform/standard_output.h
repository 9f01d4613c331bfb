#pragma once
// The process's standard output, for pictures written to a pipe.
#include <cstdint>
#include <span>

namespace platform {

// Writes the bytes whole, as they are, straight to standard output: nothing
// is buffered, translated or synced. Raises EFCreateError "Unable to write
// to standard output: <cause>" when they cannot be written.
void WriteStandardOutput(std::span<uint8_t const> bytes);

}
