/*
 * Maps a catalogue entry's kind to the function that paints it and samples that function over the
 * whole picture.
 */
#include "tools/artgen/terrain/tile_painter.h"

#include "tools/artgen/noise.h"
#include "tools/artgen/terrain/materials.h"
#include "tools/artgen/terrain/special_tiles.h"
#include "tools/artgen/terrain/transitions.h"

namespace artgen {

Picture PaintTile(tiles::TileEntry const& e)
{
    using tiles::Kind;
    // Built from the entry's numbers and a constant alone, so painting an entry again gives the
    // same texture.
    uint32_t const seed = Hash(e.tile, e.variant, 0x7E44A1u);
    switch (e.kind) {
    case Kind::Base:
        // A base tile takes its material from the first corner alone.
        return PaintPicture([&](double x, double y) { return PaintMaterial(e.corners[0], x, y, seed, e.variant); });
    case Kind::Edge:
    case Kind::Outer:
    case Kind::Inner:
        return PaintPicture([&](double x, double y) { return PaintTransition(e, x, y, seed); });
    case Kind::Warning:
        return PaintPicture([&](double x, double y) { return PaintWarning(x, y, { 235, 235, 225 }); });
    case Kind::Black:
        return Picture {};
    case Kind::Glow:
        return PaintPicture(PaintGlow);
    case Kind::Stones:
        return PaintPicture(PaintStoneRow);
    }
    return {};
}

}
