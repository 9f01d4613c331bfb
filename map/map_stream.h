#pragma once
// A map that is not a file of a stated size (a pipe, a FIFO, a process
// substitution, standard input) can be read only once: it is read whole into
// memory first, and then both parsed and compared from there.
#include "map/map_file_size.h"

#include <cstdint>
#include <string>
#include <vector>

struct MapStream {
    std::string name; // for messages: the name given, or "standard input"
    // What the stream held, but no more than LargestMapFileBytes + 1 bytes:
    // the rest of a longer one is never read.
    std::vector<uint8_t> bytes;

    bool LongerThanAnyMap() const { return bytes.size() > LargestMapFileBytes; }
};

// Reads the named pipe or file as a stream. Raises map::MapError
// (Unreadable) "Unable to open file "NAME": <cause>" (or read).
MapStream ReadMapStream(std::string const& name);

// Reads the process's standard input, as "standard input".
MapStream ReadStandardInputMap();

// True when the name leads to a regular file that holds the stream's bytes,
// and so may be the very file the stream was read from: the whole file, or,
// for a stream cut at the bound, its beginning.
bool FileHoldsMapStream(std::string const& name, MapStream const& stream);
