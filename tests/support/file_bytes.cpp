/*
 * Reads and writes whole files as raw bytes.
 */
#include "tests/support/run_program.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace testing_support {

std::string ReadFile(std::string const& path)
{
    // A file that cannot be opened reads as "", the same as an empty one.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(std::string const& path, std::string const& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// A dangling link exists too.
bool Exists(std::string const& path)
{
    // With ec, a failed lookup counts as absent instead of throwing.
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

}
