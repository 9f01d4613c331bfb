/*
 * Writes all the pieces to an AtomicFile, then commits it.
 */
#include "platform/atomic_file.h"

namespace platform {

void WriteFileAtomically(std::string const& name, std::span<std::span<uint8_t const> const> pieces)
{
    AtomicFile file(name);
    file.Write(pieces);
    file.Commit();
}

}
