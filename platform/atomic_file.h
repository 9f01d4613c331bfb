#pragma once
// Writing a file so that it is never seen half-written: the bytes go to an
// unnamed (or hidden) file in the target's folder, which takes the target's
// name only once everything has been written.
#include <cstdint>
#include <span>
#include <string>

namespace platform {

// Writes the pieces, in order, as the file's whole content. Raises
// EFCreateError "Unable to create file "NAME"" when the file cannot be
// created, and "Unable to write file "NAME": <cause>" when writing or
// naming it fails; nothing is left behind in either case.
void WriteFileAtomically(std::string const& name, std::span<std::span<uint8_t const> const> pieces);

}
