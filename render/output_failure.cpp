/*
 * Puts a failed write into words by looking at what now stands at the path, and falls back on the
 * system's error text when that explains nothing.
 */
#include "render/output_failure.h"

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/utf8_path.h"

#include <filesystem>
#include <system_error>

namespace render {

std::string SystemCause(int error_number)
{
    std::string cause = platform::SystemErrorText(error_number);
    if (cause.ends_with('.'))
        cause.pop_back();
    return cause;
}

std::string CreationCause(std::string const& name, int error_number)
{
    // Passing an error code keeps these checks from throwing when the path cannot be examined.
    std::error_code error;
    auto const status = std::filesystem::status(platform::PathFromUtf8(name), error);
    if (std::filesystem::is_directory(status))
        return "it is a folder";
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return "it is not a regular file";
    // A bare file name has an empty parent path and means the current folder, so it skips this
    // check.
    std::filesystem::path const folder = platform::PathFromUtf8(name).parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, error))
        return "its folder does not exist";
    if (error_number == 0)
        return "the system refused it";
    return SystemCause(error_number);
}

std::string OldFileNote(std::string const& name)
{
    return name != "-" && platform::RegularFileSize(name) >= 0 ? "; the old file is still there" : "";
}

}
