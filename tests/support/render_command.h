#pragma once
// Running the real tilescribe-render: for the tests whose target defines
// RENDER_BINARY.
#include "tests/support/run_program.h"

#include <string>
#include <vector>

namespace testing_support {

inline std::string Example(std::string const& name) { return std::string(SOURCE_DIR) + "/examples/" + name + ".map"; }

inline RunResult Render(std::vector<std::string> args, RunOptions const& options = {})
{
    args.insert(args.begin(), RENDER_BINARY);
    return RunProgram(RENDER_BINARY, args, options);
}

}
