#include "tools/artgen/placeholder_art.h"

#include "tools/artgen/sprite_sizes.h"

namespace artgen {

// Flat stand-ins until the real painters land: one colour per tile, an
// ellipse per sprite.
IndexedImage PlaceholderTile(int index, int rotation)
{
    IndexedImage img;
    img.width = img.height = 40;
    Rgb c { uint8_t(40 + index * 37 % 180), uint8_t(60 + index * 53 % 160), uint8_t(30 + index * 71 % 200) };
    Rgb d { uint8_t(c.r / 2), uint8_t(c.g / 2), uint8_t(c.b / 2) };
    img.palette = { c, d };
    img.pixels.assign(1600, 0);
    // A dark corner shows the rotation.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            int px = x, py = y;
            for (int r = 0; r < rotation; ++r) {
                int t = px;
                px = 39 - py;
                py = t;
            }
            img.pixels[size_t(py * 40 + px)] = 1;
        }
    return img;
}

IndexedImage PlaceholderMiniMap(int index)
{
    IndexedImage img;
    img.width = img.height = 1;
    img.palette = { PlaceholderTile(index, 0).palette[0] };
    img.pixels = { 0 };
    return img;
}

IndexedImage PlaceholderSprite(int index)
{
    IndexedImage img;
    img.width = SpriteSizes[index].width;
    img.height = SpriteSizes[index].height;
    img.palette = { { 40, 110, 30 } };
    img.pixels.assign(size_t(img.width * img.height), -1);
    double cx = img.width / 2.0, cy = img.height / 2.0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            double dx = (x + 0.5 - cx) / cx, dy = (y + 0.5 - cy) / cy;
            if (dx * dx + dy * dy < 1)
                img.pixels[size_t(y * img.width + x)] = 0;
        }
    return img;
}

}
