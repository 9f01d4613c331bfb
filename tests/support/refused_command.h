#pragma once
// A tilescribe-render command line that must be refused as a usage error:
// status 2, the one-line message, and no output written.
#include "tests/support/render_command.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace testing_support {

struct RefusedCase {
    std::string name;
    std::vector<std::string> options; // OUT is the output's path
    std::string output;
    std::string message; // without the program's name and the pointer to --help
};

inline void PrintTo(RefusedCase const& c, std::ostream* os) { *os << c.name; }

// Runs the base arguments followed by the case's options.
inline void ExpectRefused(RefusedCase const& c, std::vector<std::string> args)
{
    TempDir dir;
    std::string const out = dir / c.output;
    for (std::string const& o : c.options)
        args.push_back(o == "OUT" ? out : o);
    auto const run = Render(args);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err, "tilescribe-render: " + c.message + "; try 'tilescribe-render --help'\n");
    EXPECT_FALSE(std::filesystem::exists(out));
}

}
