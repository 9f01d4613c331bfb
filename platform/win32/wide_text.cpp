/*
 * Converts text between UTF-8 and UTF-16 and fetches system error messages as UTF-8. Both
 * conversions call the API twice, first for the length and then to fill a string of that size.
 */
#include "platform/win32/wide_text.h"

#include <windows.h>

namespace platform {

std::wstring Widen(std::string_view utf8)
{
    // The API treats a length of zero as an error.
    if (utf8.empty())
        return {};
    // Bytes that are not UTF-8 become U+FFFD rather than failing the call.
    int const n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(size_t(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), n);
    return wide;
}

std::string Narrow(std::wstring_view utf16)
{
    if (utf16.empty())
        return {};
    // The explicit length means the view needs no terminator and none is counted.
    int const n = ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(size_t(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), utf8.data(), n, nullptr, nullptr);
    return utf8;
}

std::string WindowsErrorText(unsigned long code)
{
    // FormatMessageW allocates the buffer and stores its address here; LocalFree must release it.
    wchar_t* text = nullptr;
    DWORD const n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (n == 0)
        return "System error " + std::to_string(code);
    std::wstring message(text, n);
    ::LocalFree(text);
    // Code 5 in English arrives as "Access is denied." with a line end after it.
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
        message.pop_back();
    return Narrow(message);
}

}
