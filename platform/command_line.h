#pragma once
// The program's command line as the system hands it over, in UTF-8.
#include <string>
#include <vector>

namespace platform {

struct CommandLine {
    std::string program_name;           // the executable's file name, without its folder
    std::vector<std::string> arguments; // without the program's own name
};

// How a system that hands a program one line (Windows) splits it:
// tilescribe's own rule, which its callers rely on (a single quote that
// begins an argument quotes it), or the system's own, by which other
// programs and every language's process library quote for it.
enum class Splitting {
    Tilescribe,
    System
};

// argc and argv as main received them; a system that keeps the command line
// elsewhere (Windows) reads it from there instead, split by `splitting`.
CommandLine ReadCommandLine(int argc, char** argv, Splitting splitting = Splitting::Tilescribe);

}
