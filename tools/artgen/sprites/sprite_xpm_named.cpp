/*
 * Serialises an indexed image as XPM source text, built up in one string: the header line, the
 * colour table, then the pixel rows.
 */
#include "tools/artgen/sprites/sprite_xpm_named.h"

#include <cstdio>

namespace artgen {

std::string WriteNamedSpriteXpm(IndexedImage const& image, std::string const& array_name)
{
    // Opaque keys in the order they are handed out; the blank is the transparent colour's.
    constexpr char Keys[] = ".+@#$%&*=-;>,')!~{]^/(_:<[}|1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ`";
    // Negative pixel values stand for transparency and have no palette entry, so a palette of 3
    // with at least one such pixel is declared as 4 colours.
    bool has_transparent = false;
    for (int p : image.pixels)
        has_transparent |= p < 0;
    int const ncolors = int(image.palette.size()) + (has_transparent ? 1 : 0);

    std::string out = "/* XPM */\r\nstatic char * " + array_name + "[] = {\r\n";
    out += "\"" + std::to_string(image.width) + " " + std::to_string(image.height) + " " + std::to_string(ncolors) + " 1\",\r\n";
    if (has_transparent)
        out += "\" \tc None\",\r\n";
    for (size_t i = 0; i < image.palette.size(); ++i) {
        // Exactly fits the '#', six hex digits and the terminating null.
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%02X%02X%02X", image.palette[i].r, image.palette[i].g, image.palette[i].b);
        out += '"';
        // Palette entry i takes key i, which lets the rows below find a pixel's key straight from
        // its palette index.
        out += Keys[i];
        out += "\tc ";
        out += colour;
        out += "\",\r\n";
    }
    for (int y = 0; y < image.height; ++y) {
        out += '"';
        for (int x = 0; x < image.width; ++x) {
            int const p = image.pixels[size_t(y * image.width + x)];
            out += p < 0 ? ' ' : Keys[p];
        }
        out += y + 1 < image.height ? "\",\r\n" : "\"};\r\n";
    }
    return out;
}

}
