#pragma once
// Reducing a painted sprite to an indexed picture within a colour budget.
#include "tools/artgen/sprites/sprite_scene.h"
#include "tools/artgen/xpm_writer.h"

namespace artgen {

// At most max_colours colours in all, counting the transparent colour and the
// shadows' pure black when the picture has them. Opaque colours are chosen by
// median cut, weighted by how many pixels carry them; the same picture
// always gives the same palette. Transparent pixels get index -1; the palette
// is ordered from dark to light.
IndexedImage QuantiseSprite(PaintedImage const& image, int max_colours);

}
