#include "tools/artgen/xpm_writer.h"

#include <cstdio>

namespace artgen {

namespace {

// Key characters in the order they are handed out; blank is a valid key.
constexpr char TileKeyChars[] = " .XoO+@#$%&*=-;:>,<1234567890qwertyuipasdfghjklzxcvbnmMNBVCZASDFGHJKLPIUYTREWQ!~^/()_`'][{}|";
static_assert(sizeof TileKeyChars - 1 == 92);

std::string Hex16(Rgb c)
{
    if (c == Rgb {})
        return "black";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X%02X%02X", c.r, c.r, c.g, c.g, c.b, c.b);
    return buffer;
}

std::string Hex8(Rgb c)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", c.r, c.g, c.b);
    return buffer;
}

std::string Key(int index, int cpp, char const* chars, int nchars)
{
    if (cpp == 1)
        return std::string(1, chars[index]);
    return std::string { chars[index % nchars], chars[index / nchars] };
}

}

std::string WriteTileXpm(IndexedImage const& image)
{
    int const ncolors = int(image.palette.size());
    int const cpp = ncolors <= 92 ? 1 : 2;
    std::string out = "/* XPM */\nstatic char *[] = {\n/* columns rows colors chars-per-pixel */\n";
    out += "\"" + std::to_string(image.width) + " " + std::to_string(image.height) + " " + std::to_string(ncolors) + " "
        + std::to_string(cpp) + "\",\n";
    for (int i = 0; i < ncolors; ++i)
        out += "\"" + Key(i, cpp, TileKeyChars, 92) + " c " + Hex16(image.palette[size_t(i)]) + "\",\n";
    out += "/* pixels */\n";
    for (int y = 0; y < image.height; ++y) {
        out += '"';
        for (int x = 0; x < image.width; ++x)
            out += Key(image.pixels[size_t(y * image.width + x)], cpp, TileKeyChars, 92);
        out += y + 1 < image.height ? "\",\n" : "\"\n";
    }
    out += "};\n";
    return out;
}

std::string WriteSpriteXpm(IndexedImage const& image)
{
    // Key 0 ("." or "..") is the transparent colour when there is one.
    bool has_transparent = false;
    for (int p : image.pixels)
        has_transparent |= p < 0;
    int const ncolors = int(image.palette.size()) + (has_transparent ? 1 : 0);
    int const cpp = ncolors <= 77 ? 1 : 2;
    constexpr char SpriteKeyChars[] = ".#abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789@$%&*=+-;:<>?!~^";
    int const nchars = int(sizeof SpriteKeyChars - 1);
    int const first = has_transparent ? 1 : 0;

    std::string out = "/* XPM */\nstatic char *graphic[] = {\n";
    out += "\"" + std::to_string(image.width) + " " + std::to_string(image.height) + " " + std::to_string(ncolors) + " "
        + std::to_string(cpp) + "\",\n";
    if (has_transparent)
        out += "\"" + Key(0, cpp, SpriteKeyChars, nchars) + " c None\",\n";
    for (size_t i = 0; i < image.palette.size(); ++i)
        out += "\"" + Key(int(i) + first, cpp, SpriteKeyChars, nchars) + " c " + Hex8(image.palette[i]) + "\",\n";
    for (int y = 0; y < image.height; ++y) {
        out += '"';
        for (int x = 0; x < image.width; ++x) {
            int p = image.pixels[size_t(y * image.width + x)];
            out += Key(p < 0 ? 0 : p + first, cpp, SpriteKeyChars, nchars);
        }
        out += y + 1 < image.height ? "\",\n" : "\"}\n";
    }
    return out;
}

}
