#include "render/draw_sprite.h"

// Every sprite goes through its own mask: opaque pure-black pixels (the
// shadows) show on every sprite alike, and no colour is taken as transparent
// by its value.
void DrawSprite(image::TBitmap const& Sprite, image::TBitmap& Target, int32_t X, int32_t Y, uint32_t)
{
    Target.Draw(X, Y, Sprite);
}
