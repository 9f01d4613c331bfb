#pragma once
// The process's standard output, for pictures written to a pipe.
#include <cstdint>
#include <span>
#include <string>

namespace platform {

// True when standard output is open on the file the name leads to: both
// have one identity (device and inode; volume and file index). A shell's
// ">> map" or "1<> map" opens it there before the program starts.
bool StandardOutputIsFile(std::string const& name);

// Whether standard output is a terminal (a console on Windows), which a
// picture's bytes would garble.
bool StandardOutputIsTerminal();

// Writes the bytes whole, as they are, straight to standard output: nothing
// is buffered, translated or synced. Where standard output was left
// non-blocking, a full pipe is waited on as a blocking one would be. Raises EFCreateError "Unable to write
// to standard output: <cause>" when they cannot be written. Where its
// reader has gone (a closed pipe), the process ends as a filter's does
// (Linux: by SIGPIPE, unless the caller had it ignored).
void WriteStandardOutput(std::span<uint8_t const> bytes);

}
