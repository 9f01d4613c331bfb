#pragma once
// A picture written to a file whole or not at all, as the programs write
// theirs, and the format a file's name asks for.
#include "library/core_calls.h"

namespace library {

// The format given, or the one the name's extension names (bmp, png, webp
// in any case). Fails TILESCRIBE_USAGE when neither tells.
tilescribe_format FormatForFile(tilescribe_format given, std::string const& path);

// Fails TILESCRIBE_CANNOT_WRITE with the file's name and the cause; a
// failure leaves an old file as it was, and says so.
void WritePictureFile(tilescribe_map const& map, Drawing const& drawing, tilescribe_format format, std::string const& path);

// Writes the map's file whole or not at all; fails as WritePictureFile.
void WriteMapFile(tilescribe_map const& map, std::string const& path);

}
