#pragma once
// Text crosses into the Win32 API as UTF-16 and comes back as UTF-8.
#include <string>
#include <string_view>

namespace platform {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

// The system's text for an error code, without the line break it ends in.
std::string WindowsErrorText(unsigned long code);

}
