#include "platform/console.h"

#include "platform/win32/wide_text.h"

#include <windows.h>

namespace platform {

namespace {

// A desktop program started from a console without redirection has no
// standard error of its own: write to the console it was started from.
HANDLE ParentConsole()
{
    static HANDLE console = [] {
        if (!::AttachConsole(ATTACH_PARENT_PROCESS))
            return INVALID_HANDLE_VALUE;
        return ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
            OPEN_EXISTING, 0, nullptr);
    }();
    return console;
}

}

bool StandardErrorIsTerminal()
{
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

void WriteStandardError(std::string_view text)
{
    HANDLE out = ::GetStdHandle(STD_ERROR_HANDLE);
    if (out == nullptr || out == INVALID_HANDLE_VALUE)
        out = ParentConsole();
    if (out == nullptr || out == INVALID_HANDLE_VALUE)
        return;

    // A console shows UTF-16 whatever its code page; a file or a pipe gets
    // the UTF-8 bytes as they are, the same bytes as on every system.
    DWORD mode;
    if (::GetConsoleMode(out, &mode)) {
        std::wstring const wide = Widen(text);
        DWORD written;
        ::WriteConsoleW(out, wide.data(), DWORD(wide.size()), &written, nullptr);
        return;
    }
    std::string_view bytes = text;
    while (!bytes.empty()) {
        DWORD written = 0;
        if (!::WriteFile(out, bytes.data(), DWORD(bytes.size()), &written, nullptr) || written == 0)
            break;
        bytes.remove_prefix(written);
    }
}

}
