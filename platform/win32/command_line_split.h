#pragma once
// How a Windows command line falls apart into arguments.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The arguments after the program's name. Blanks and control characters
// separate them; a stretch in double quotes, or in single quotes, keeps its
// blanks, and the quotes themselves are dropped. A backslash is an ordinary
// character, so "C:\My Maps\" is the folder it looks like. The program's
// name is taken as the system takes it: up to the first blank, or a stretch
// in double quotes.
std::vector<std::wstring> SplitCommandLine(std::wstring_view line);

}
