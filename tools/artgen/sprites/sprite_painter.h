#pragma once
// Paints one sprite picture, indexed and within its colour budget.
#include "tools/artgen/xpm_writer.h"

namespace artgen {

// The most colours any sprite text carries, and the most that still fit one
// key character in the common layout.
constexpr int MaxSpriteColours = 85;
constexpr int MaxOneCharColours = 77;

// The picture of entry index, exactly the entry's size; transparent pixels
// are index -1. The same picture on every call.
IndexedImage PaintSprite(int index);

}
