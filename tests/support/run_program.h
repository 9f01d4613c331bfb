#pragma once
// Runs a program to its end and collects what it wrote and how it ended.
#include <string>
#include <vector>

namespace testing_support {

struct RunResult {
    int exit_code = -1;  // -1 when killed by a signal
    int signal = 0;
    std::string out;
    std::string err;
};

struct RunOptions {
    std::vector<std::string> unset_env = { "DISPLAY" }; // headless by default
    std::vector<std::string> set_env;                   // "NAME=value"
    std::string cwd;                                    // empty: the test's own
    std::string rlimit_shell;                           // e.g. "ulimit -f 100"; runs through /bin/sh
};

// Runs `program` with `args` (argv[0] is program).
RunResult RunProgram(std::string const& program, std::vector<std::string> const& args, RunOptions const& options = {});

// Runs the tilescribe binary headless.
RunResult RunTilescribe(std::vector<std::string> const& args, RunOptions const& options = {});

std::string ReadFile(std::string const& path);
void WriteFile(std::string const& path, std::string const& bytes);
bool Exists(std::string const& path);

}
