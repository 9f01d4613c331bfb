#pragma once
// The program's command line as the system hands it over, in UTF-8.
#include <string>
#include <vector>

namespace platform {

struct CommandLine {
    std::string program_name;           // the executable's file name, without its folder
    std::vector<std::string> arguments; // without the program's own name
};

// argc and argv as main received them; a system that keeps the command line
// elsewhere (Windows) reads it from there instead.
CommandLine ReadCommandLine(int argc, char** argv);

}
