#pragma once
// Runs a program to its end and collects what it wrote and how it ended.
#include <string>
#include <vector>

namespace testing_support {

struct RunResult {
    int exit_code = -1; // -1 when killed by a signal
    int signal = 0;
    std::string out;
    std::string err;
    long max_resident_kib = 0; // the program's peak resident memory, as the kernel counted it
};

struct RunOptions {
    std::vector<std::string> unset_env = { "DISPLAY" }; // headless by default
    std::vector<std::string> set_env;                   // "NAME=value"
    std::string cwd;                                    // empty: the test's own
    std::string rlimit_shell;                           // e.g. "ulimit -f 100"; runs through /bin/sh
    bool as_nobody = false;                             // as the unprivileged user nobody when the tests run as root
    int deadline_seconds = 0;                           // stopped after so long, with exit code 124; 0: no deadline
    bool stderr_unread = false;                         // standard error a pipe whose reading end is already closed
};

// Why programs cannot be run as nobody here, or "" when they can.
std::string CannotRunAsNobody();

// Runs `program` with `args` (argv[0] is program).
RunResult RunProgram(std::string const& program, std::vector<std::string> const& args, RunOptions const& options = {});

// Runs the tilescribe binary headless.
RunResult RunTilescribe(std::vector<std::string> const& args, RunOptions const& options = {});

// Width and height of a picture as ImageMagick decodes it ("80 x 80"), or
// what ImageMagick said when it could not.
std::string PictureSize(std::string const& path);

std::string ReadFile(std::string const& path);
void WriteFile(std::string const& path, std::string const& bytes);
bool Exists(std::string const& path);

}
