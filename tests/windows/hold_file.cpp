// Holds a file open as another program might, until its standard input
// ends. Prints "held" once it holds it.
//   hold_file <file>          for reading, sharing only reading
//   hold_file <file> write    for writing, sharing only reading
//   hold_file <file> delete   for reading, sharing reading and deleting
#include "platform/command_line.h"
#include "platform/win32/wide_text.h"

#include <cstdio>
#include <windows.h>

int main(int argc, char** argv)
{
    platform::CommandLine const line = platform::ReadCommandLine(argc, argv);
    if (line.arguments.empty() || line.arguments.size() > 2)
        return 2;
    std::string const how = line.arguments.size() == 2 ? line.arguments[1] : "";
    DWORD const access = how == "write" ? GENERIC_WRITE : GENERIC_READ;
    DWORD const sharing = how == "delete" ? FILE_SHARE_READ | FILE_SHARE_DELETE : FILE_SHARE_READ;
    HANDLE const h = ::CreateFileW(platform::Widen(line.arguments[0]).c_str(), access, sharing, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return 1;
    std::puts("held");
    std::fflush(stdout);
    while (std::getchar() != EOF) { }
    ::CloseHandle(h);
    return 0;
}
