#pragma once
// Drawing one object sprite over a picture.
#include "image/bitmap.h"

#include <cstdint>

// Draws Sprite onto Target with its top-left pixel at (X, Y), leaving the
// pixels its mask marks as transparent unchanged.
void DrawSprite(image::TBitmap const& Sprite, image::TBitmap& Target, int32_t X, int32_t Y, uint32_t TransparentColor);
