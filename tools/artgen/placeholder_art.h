/*
 * Declares the painter of one sprite, whose index must lie within SpriteSizes.
 */
#pragma once
#include "tools/artgen/xpm_writer.h"

namespace artgen {

IndexedImage PlaceholderSprite(int index);

}
