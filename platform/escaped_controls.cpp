/*
 * Replaces control characters in one pass over the bytes, copying everything else unchanged.
 * Single-byte controls get a short or octal escape, two-byte C1 controls two octal ones.
 */
#include "platform/escaped_controls.h"

namespace platform {

namespace {

bool IsControl(unsigned char c)
{
    return c < 0x20 || c == 0x7F;
}

// U+0080-U+009F in UTF-8: C2 followed by 80-9F. Terminals take some of them
// (U+009B) as the start of an escape sequence.
bool StartsC1Control(std::string_view text, size_t at)
{
    // The length test comes first, so a C2 that ends the text is not read past and is copied as it
    // is.
    return at + 1 < text.size() && static_cast<unsigned char>(text[at]) == 0xC2
        && static_cast<unsigned char>(text[at + 1]) >= 0x80 && static_cast<unsigned char>(text[at + 1]) <= 0x9F;
}

void AppendOctal(std::string& out, unsigned char c)
{
    out += '\\';
    // Top two bits, then three and three: 0x1B gives 0, 3, 3, so \033.
    out += char('0' + (c >> 6));
    out += char('0' + ((c >> 3) & 7));
    out += char('0' + (c & 7));
}

void AppendEscape(std::string& out, unsigned char c)
{
    switch (c) {
    case '\t':
        out += "\\t";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    default:
        AppendOctal(out, c);
    }
}

}

std::string EscapeControlCharacters(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        auto const c = static_cast<unsigned char>(text[i]);
        if (IsControl(c)) {
            AppendEscape(out, c);
        } else if (StartsC1Control(text, i)) {
            AppendOctal(out, c);
            // The increment consumes the second byte too, so U+009B comes out as \302\233 and the
            // loop goes on after it.
            AppendOctal(out, static_cast<unsigned char>(text[++i]));
        } else {
            out += char(c);
        }
    }
    return out;
}

}
