// Holds a file open as another program might: for reading, sharing only
// reading, until its standard input ends. Prints "held" once it holds it.
//   hold_file <file>
#include "platform/command_line.h"
#include "platform/win32/wide_text.h"

#include <cstdio>
#include <windows.h>

int main(int argc, char** argv)
{
    platform::CommandLine const line = platform::ReadCommandLine(argc, argv);
    if (line.arguments.size() != 1)
        return 2;
    HANDLE const h = ::CreateFileW(platform::Widen(line.arguments[0]).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return 1;
    std::puts("held");
    std::fflush(stdout);
    while (std::getchar() != EOF) { }
    ::CloseHandle(h);
    return 0;
}
