/*
 * Turns the text given to --pad into a colour. ParsePadColour sends text that starts with '#' to
 * Hex and looks up anything else in Names; both end in Refuse, which throws a UsageError, when the
 * text fits neither form.
 */
#include "app/pad_colour.h"

#include "app/render_options.h"
#include "platform/hex_digit.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace {

struct NamedColour {
    char const* name;
    PadColour colour;
};

// The names gallery pages use most, with the values CSS gives them.
// clang-format off
NamedColour const Names[] = {
    { "transparent", { true,  0,   0,   0 } },
    { "black",       { false, 0,   0,   0 } },
    { "white",       { false, 255, 255, 255 } },
    { "grey",        { false, 128, 128, 128 } },
    { "gray",        { false, 128, 128, 128 } },
    { "silver",      { false, 192, 192, 192 } },
    { "red",         { false, 255, 0,   0 } },
    { "green",       { false, 0,   128, 0 } },
    { "blue",        { false, 0,   0,   255 } },
    { "yellow",      { false, 255, 255, 0 } },
    { "cyan",        { false, 0,   255, 255 } },
    { "magenta",     { false, 255, 0,   255 } },
};
// clang-format on

[[noreturn]] void Refuse(std::string const& text)
{
    throw UsageError("--pad: '" + text + "' is not a colour: #rrggbb, #rgb, transparent or a name such as black or white");
}

// The hex digits after '#', each side 2 digits or, in #rgb, 1 doubled.
PadColour Hex(std::string const& text)
{
    std::string const digits = text.substr(1);
    // Length and digits are checked before anything is indexed or converted, so side below reads
    // only hex digits within the string.
    if ((digits.size() != 6 && digits.size() != 3) || !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isxdigit(c); }))
        Refuse(text);
    // With 6 digits width is 2, and "80" gives 8 * 16 + 0 = 128. With 3 digits width is 1, so high
    // and low are the same digit, and "a" gives 10 * 16 + 10 = 170.
    size_t const width = digits.size() / 3;
    auto side = [&](size_t i) {
        int const high = platform::HexDigitValue(digits[i * width]);
        int const low = platform::HexDigitValue(digits[i * width + width - 1]);
        return uint8_t(high * 16 + low);
    };
    return { false, side(0), side(1), side(2) };
}

}

PadColour ParsePadColour(std::string const& text)
{
    if (text.starts_with('#'))
        return Hex(text);
    // The names in the table are lower case, so the text is lowered to match in any case; the
    // original is kept for the error message.
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (NamedColour const& n : Names)
        if (lower == n.name)
            return n.colour;
    Refuse(text);
}
