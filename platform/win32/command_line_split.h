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

// The arguments after the program's name as the system splits them
// (CommandLineToArgvW): blanks and tabs separate; a double quote starts or
// ends a quoted stretch and is dropped; backslashes before a double quote
// are halved, an odd one left over making the quote a letter; other
// backslashes are letters; inside a quoted stretch, three double quotes in a
// row give one. The program's name is taken as by SplitCommandLine.
std::vector<std::wstring> SplitSystemCommandLine(std::wstring_view line);

}
