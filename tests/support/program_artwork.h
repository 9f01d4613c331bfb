#pragma once
// The artwork the program draws with, for tests that draw without running
// it: filled once from the pictures the program carries. A test may change
// a list for a while and put it back.
#include "assets/artwork.h"
#include "render/map_data.h"

namespace testing_support {

inline assets::Artwork& ProgramArtwork()
{
    static assets::Artwork* const artwork = [] {
        auto* a = new assets::Artwork();
        a->LoadDecodedPictures();
        return a;
    }();
    return *artwork;
}

// A map that draws with that artwork.
inline void DrawWithProgramArtwork(TMapData& map)
{
    map.Artwork = &ProgramArtwork();
}

}
