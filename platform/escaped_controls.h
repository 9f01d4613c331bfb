#pragma once
// A message's text made safe to print: a file name may hold any byte but the
// slash, and its line feeds would break a one-line message, its escape
// sequences recolour or rewrite the user's terminal.
#include <string>
#include <string_view>

namespace platform {

// The text with each control character written as an escape: tab, line
// feed and carriage return as \t, \n and \r, every other one of bytes
// 0x00-0x1F and 0x7F, and the two bytes of each of U+0080-U+009F, as a
// backslash and three octal digits (escape as \033). Everything else,
// backslashes and bytes that are not UTF-8 included, is kept as it is, so a
// text without control characters comes out unchanged.
std::string EscapeControlCharacters(std::string_view text);

}
