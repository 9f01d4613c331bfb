/*
 * Turns an indexed picture into XPM source text: a header, a colour table, then one quoted row of
 * keys per picture row. Both writers choose one or two key characters from the number of colours,
 * and the table and the pixel rows must agree on the keys. The tile writer works out each key from
 * the palette index as it goes, while the sprite writer builds its keys first, because the
 * transparent entry shifts the colours after it.
 */
#include "tools/artgen/xpm_writer.h"

#include <cstdio>
#include <vector>

namespace artgen {

namespace {

// Key characters in the order they are handed out; blank is a valid key.
constexpr char TileKeyChars[] = " .XoO+@#$%&*=-;:>,<1234567890qwertyuipasdfghjklzxcvbnmMNBVCZASDFGHJKLPIUYTREWQ!~^/()_`'][{}|";
// Key is given 92 as the size of this alphabet, so the two must change together; sizeof also
// counts the closing zero.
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

// With two characters the first one varies fastest: index 95 of 92 characters gives chars[3] and
// chars[1], "o." in the tile alphabet. The index must stay below nchars squared.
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
        // Rows are separated by commas, and the last one goes without.
        out += y + 1 < image.height ? "\",\n" : "\"\n";
    }
    out += "};\n";
    return out;
}

std::string WriteSpriteXpm(IndexedImage const& image, int transparent_slot)
{
    bool has_transparent = false;
    for (int p : image.pixels)
        has_transparent |= p < 0;
    // The palette holds opaque colours only, so a transparent pixel anywhere makes the table one
    // entry longer.
    int const ncolors = int(image.palette.size()) + (has_transparent ? 1 : 0);
    int const cpp = ncolors <= 77 ? 1 : 2;
    // A slot of -1 matches no table position, so a fully opaque picture gets no "None" entry.
    // Otherwise the slot may be at most the palette size, or it would point past the keys.
    int const slot = has_transparent ? transparent_slot : -1;

    // One key per colour table position. The transparent colour's key is
    // ".", "," or "-" by its position (".." with two characters); opaque
    // colours take the other characters in order.
    constexpr char TransparentKeys[] = ".,-";
    constexpr char OpaqueChars[] = "#abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789@$%&*=+;:<>?!~^/()";
    constexpr char TwoCharAlphabet[] = ".#abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789@$%&*=+;:<>?!~^/()";
    std::vector<std::string> keys;
    // With slot 1 and three opaque colours the keys are "#", ",", "a" and "b"; palette index 1
    // then moves to position 2 and is drawn as "a".
    for (int pos = 0, opaque = 0; pos < ncolors; ++pos) {
        if (cpp == 2)
            keys.push_back(Key(pos, 2, TwoCharAlphabet, int(sizeof TwoCharAlphabet - 1)));
        else if (pos == slot)
            keys.push_back(std::string(1, TransparentKeys[slot]));
        else
            keys.push_back(std::string(1, OpaqueChars[opaque++]));
    }
    // Palette index p sits at table position p, or one further once past the transparent colour.
    auto position = [slot](int p) { return p < 0 ? slot : slot >= 0 && p >= slot ? p + 1
                                                                                 : p; };

    std::string out = "/* XPM */\nstatic char *graphic[] = {\n";
    out += "\"" + std::to_string(image.width) + " " + std::to_string(image.height) + " " + std::to_string(ncolors) + " "
        + std::to_string(cpp) + "\",\n";
    // p advances on opaque entries only, so it stays in step with the palette across the "None"
    // row.
    for (int pos = 0, p = 0; pos < ncolors; ++pos) {
        out += '"';
        out += keys[size_t(pos)];
        out += " c ";
        out += pos == slot ? std::string("None") : Hex8(image.palette[size_t(p++)]);
        out += "\",\n";
    }
    for (int y = 0; y < image.height; ++y) {
        out += '"';
        for (int x = 0; x < image.width; ++x)
            out += keys[size_t(position(image.pixels[size_t(y * image.width + x)]))];
        out += y + 1 < image.height ? "\",\n" : "\"}\n";
    }
    return out;
}

}
