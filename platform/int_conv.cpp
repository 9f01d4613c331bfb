/*
 * Parses an integer from left to right: blanks, a sign, a base prefix, then digits up to the end
 * of the text. Anything that does not fit raises EConvertError quoting the text.
 */
#include "platform/int_conv.h"

#include "platform/errors.h"
#include "platform/hex_digit.h"

#include <string>

namespace platform {

namespace {

[[noreturn]] void Invalid(std::string_view text)
{
    throw EConvertError("\"" + std::string(text) + "\" is an invalid integer");
}

}

int32_t StrToInt(std::string_view text)
{
    if (text.size() > 255)
        Invalid(text);

    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;

    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    // The prefix follows the sign: "$10" is 16, "%10" is 2, "&10" is 8 and "-0x10" is -16.
    unsigned base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i < text.size() && text[i] == '%') {
        base = 2;
        ++i;
    } else if (i < text.size() && text[i] == '&') {
        base = 8;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }

    // Nothing is left for digits: the text was empty, blank, or only a sign or prefix.
    if (i == text.size())
        Invalid(text);

    // Decimal numbers may reach 2^31 only when negated; the other bases
    // may use the whole 32-bit pattern.
    uint64_t const limit = base == 10 ? (negative ? 0x80000000ull : 0x7FFFFFFFull) : 0xFFFFFFFFull;
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        int digit = HexDigitValue(text[i]);
        if (digit < 0 || digit >= static_cast<int>(base))
            Invalid(text);
        value = value * base + static_cast<unsigned>(digit);
        // Checked after each digit, so value stays below 2^36 and cannot wrap however many digits
        // follow.
        if (value > limit)
            Invalid(text);
    }

    uint32_t pattern = static_cast<uint32_t>(value);
    // Unsigned negation is defined for every pattern: 0x80000000 stays itself and becomes
    // -2147483648, while "-$FFFFFFFF" gives 1.
    if (negative)
        pattern = 0u - pattern;
    return static_cast<int32_t>(pattern);
}

}
