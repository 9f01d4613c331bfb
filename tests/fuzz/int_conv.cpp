// Any text through StrToInt, checked against a second, deliberately plain
// reading of the same rules written here from scratch.
#include "platform/int_conv.h"
#include "platform/errors.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// The value of a digit in any base up to 16, or -1.
int Digit(char c)
{
    std::string const digits = "0123456789abcdef";
    if (c >= 'A' && c <= 'F')
        c = char(c - 'A' + 'a');
    size_t at = digits.find(c);
    return c == '\0' || at == std::string::npos ? -1 : int(at);
}

// Blanks and tabs, a sign, a base prefix, one or more digits to the end;
// decimal within the 32-bit range, other bases any 32-bit pattern.
std::optional<int32_t> Reference(std::string text)
{
    if (text.size() > 255)
        return std::nullopt;
    text.erase(0, text.find_first_not_of(" \t") == std::string::npos ? text.size() : text.find_first_not_of(" \t"));

    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.erase(0, 1);
    }

    int base = 10;
    struct Prefix {
        char const* text;
        int base;
    };
    for (Prefix p : { Prefix { "$", 16 }, Prefix { "0x", 16 }, Prefix { "0X", 16 }, Prefix { "%", 2 }, Prefix { "&", 8 } }) {
        if (text.starts_with(p.text)) {
            base = p.base;
            text.erase(0, std::string(p.text).size());
            break;
        }
    }
    if (text.empty())
        return std::nullopt;

    // Count in 64 bits, remembering only whether 32 bits were exceeded.
    unsigned long long value = 0;
    bool too_big = false;
    for (char c : text) {
        int d = Digit(c);
        if (d < 0 || d >= base)
            return std::nullopt;
        value = value * unsigned(base) + unsigned(d);
        if (value > 0xFFFFFFFFull) {
            too_big = true;
            value = 0xFFFFFFFFull;
        }
    }
    if (too_big)
        return std::nullopt;

    long long signed_value;
    if (base == 10) {
        signed_value = negative ? -(long long)value : (long long)value;
        if (signed_value < -2147483648LL || signed_value > 2147483647LL)
            return std::nullopt;
        return int32_t(signed_value);
    }
    // The 32 bits as a two's-complement number; the sign negates it and
    // wraps like 32-bit arithmetic.
    signed_value = value >= 0x80000000ull ? (long long)value - 0x100000000LL : (long long)value;
    if (negative)
        signed_value = -signed_value;
    if (signed_value > 2147483647LL)
        signed_value -= 0x100000000LL;
    return int32_t(signed_value);
}

}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::string const text(reinterpret_cast<char const*>(data), size);
    std::optional<int32_t> const expected = Reference(text);
    try {
        int32_t const value = platform::StrToInt(text);
        if (!expected || *expected != value)
            std::abort();
    } catch (platform::EConvertError const& e) {
        // what() ends at a NUL; a command-line argument never holds one.
        std::string const message = "\"" + text + "\" is an invalid integer";
        if (expected || e.what() != std::string_view(message.c_str()))
            std::abort();
    }
    return 0;
}
