/*
 * Builds the colour ramps and the basic shapes from which the sprite painters compose their
 * scenes, filling in common defaults that a painter may override afterwards.
 */
#include "tools/artgen/sprites/sprite_models.h"

namespace artgen {

Ramp MakeRamp(uint32_t deep, uint32_t shade, uint32_t lit, uint32_t highlight)
{
    auto rgb = [](uint32_t v) { return Rgb { uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v) }; };
    return { { rgb(deep), rgb(shade), rgb(lit), rgb(highlight) } };
}

Blob MakeBlob(double x, double y, double rx, double ry, int ramp, double texture)
{
    Blob b;
    b.x = x;
    b.y = y;
    b.rx = rx;
    b.ry = ry;
    b.ramp = ramp;
    b.texture = texture;
    b.rim = 0.2;
    // Seeding from the position in sixteenths of a pixel gives each place its own texture without
    // using up random draws.
    b.seed = Hash(SeedOf(x * 16), SeedOf(y * 16), 21);
    return b;
}

Rod MakeRod(double x0, double y0, double x1, double y1, double r0, double r1, int ramp, double grain)
{
    Rod r;
    r.x0 = x0;
    r.y0 = y0;
    r.x1 = x1;
    r.y1 = y1;
    r.r0 = r0;
    r.r1 = r1;
    r.ramp = ramp;
    r.grain = grain;
    r.texture = 0.15;
    r.seed = Hash(SeedOf(x0 * 8), SeedOf(y1 * 8), 77);
    return r;
}

}
