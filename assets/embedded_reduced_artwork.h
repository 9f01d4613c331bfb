#pragma once
// The artwork reduced for thumbnails (render/reduced_artwork.h), made when
// the program is built. Only tilescribe-render carries it: it links
// tilescribe_reduced_artwork, which defines the bytes.
#include <cstdint>
#include <span>

namespace assets {

std::span<uint8_t const> ReducedArtworkBytes();

}
