/*
 * Passes encoded bytes on to the caller's function, skipping empty pieces, and turns a nonzero
 * answer into a thrown Failure.
 */
#include "library/callback_sink.h"

#include "library/error.h"

namespace library {

void CallbackSink::Write(std::span<uint8_t const> bytes)
{
    if (bytes.empty())
        return;
    int const refused = write_(context_, bytes.data(), bytes.size());
    if (refused != 0)
        Fail(TILESCRIBE_CANNOT_WRITE, "the write function stopped the picture, returning " + std::to_string(refused), refused);
}

}
