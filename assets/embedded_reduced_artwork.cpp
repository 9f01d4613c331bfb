/*
 * Hands out the bytes of ts_reduced_artwork as a read-only, non-owning view.
 */
#include "assets/embedded_reduced_artwork.h"

#include "assets/carried_bytes.h"

// Defined in embedded_reduced_artwork.S.
DECLARE_CARRIED(ts_reduced_artwork)

namespace assets {

std::span<uint8_t const> ReducedArtworkBytes()
{
    return CARRIED(ts_reduced_artwork);
}

}
