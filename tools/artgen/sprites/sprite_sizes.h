/*
 * Declares a table of width and height pairs for 259 sprites.
 */
#pragma once

namespace artgen {

constexpr int SpriteCount = 259;

struct SpriteSize {
    int width, height;
};

extern SpriteSize const SpriteSizes[SpriteCount];

}
