/*
 * Fills the ellipse that touches the picture's four sides with palette entry 0 and leaves the
 * other pixels at -1, which is no palette index.
 */
#include "tools/artgen/placeholder_art.h"

#include "tools/artgen/sprite_sizes.h"

namespace artgen {

// A flat stand-in until the real sprite painter lands: an ellipse per sprite.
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
            // Measured from pixel centres in units of the half size: in a width of 4, x = 0 gives
            // -0.75.
            double dx = (x + 0.5 - cx) / cx, dy = (y + 0.5 - cy) / cy;
            if (dx * dx + dy * dy < 1)
                img.pixels[size_t(y * img.width + x)] = 0;
        }
    return img;
}

}
