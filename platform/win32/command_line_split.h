#pragma once
// How a Windows command line falls apart into arguments.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The arguments after the program's name. Blanks and control characters
// separate them. A stretch in double quotes keeps its blanks, and so does a
// stretch in single quotes that begins an argument; the quotes themselves
// are dropped. An apostrophe inside a word ("O'Brien") is a letter, and a
// backslash is an ordinary character, so "C:\My Maps\" is the folder it
// looks like. The program's name is taken as the system takes it: up to
// the first blank, or a stretch in double quotes.
std::vector<std::wstring> SplitCommandLine(std::wstring_view line);

}
