#pragma once
#include <cstdint>
#include <string_view>

namespace platform {

// Text to a signed 32-bit integer: leading blanks and tabs, an optional sign,
// an optional base prefix ($, 0x, 0X hexadecimal; % binary; & octal), then
// digits to the very end. Hexadecimal, binary and octal numbers may use all
// 32 bits as a two's-complement pattern. Raises EConvertError with the
// message "<text>" is an invalid integer.
int32_t StrToInt(std::string_view text);

}
