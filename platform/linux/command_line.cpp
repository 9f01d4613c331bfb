#include "platform/command_line.h"

namespace platform {

// The system split the line already: argv is what the caller gave.
CommandLine ReadCommandLine(int argc, char** argv, Splitting)
{
    CommandLine line;
    // A program started with no argument vector at all has argc 0.
    if (argc > 0 && argv[0]) {
        std::string const path = argv[0];
        line.program_name = path.substr(path.rfind('/') + 1);
    }
    if (argc > 1)
        line.arguments.assign(argv + 1, argv + argc);
    return line;
}

}
