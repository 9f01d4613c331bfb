/*
 * Tells whether a map file, or a map in memory, is long enough for the size its header states, and
 * words what is missing.
 */
#include "map/map_file_size.h"

#include "map/map_error.h"
#include "platform/utf8_path.h"

#include <filesystem>

std::string MissingFromMapFile(std::string const& name, int32_t width, int32_t height)
{
    std::error_code error;
    // The overload with an error code does not throw for a file system error, so the failure can
    // be raised as a MapError with the system's code.
    uint64_t const size = std::filesystem::file_size(platform::PathFromUtf8(name), error);
    if (error)
        throw map::MapError(map::MapError::Kind::Unreadable, name,
            "Unable to read the size of file \"" + name + "\": " + error.message(), error.value());
    return MissingFromMapBytes(size, width, height);
}

std::string MissingFromMapBytes(uint64_t size, int32_t width, int32_t height)
{
    if (size < MapHeaderBytes)
        return "ends before its header: " + std::to_string(size) + " of " + std::to_string(MapHeaderBytes) + " bytes";
    uint64_t const complete = CompleteMapFileSize(width, height);
    // A 10 x 10 map takes 8 + 23 * 100 = 2308 bytes. Extra bytes at the end are not an error.
    if (size < complete)
        return "ends before its records: a map of " + std::to_string(width) + " x " + std::to_string(height) + " cells takes "
            + std::to_string(complete) + " bytes, the file holds " + std::to_string(size);
    return "";
}
