/*
 * Reads a map of unknown length into memory in one pass, and tells whether a named file may be the
 * one it came from.
 */
#include "map/map_stream.h"

#include "map/map_error.h"
#include "platform/files.h"

namespace {

MapStream ReadWhole(platform::SequentialReader& in, std::string name)
{
    MapStream stream { std::move(name), in.ReadRest(LargestMapFileBytes) };
    // Closing here, inside the callers' try, lets a failure to close be reported like a failure to
    // read.
    in.Close();
    return stream;
}

// The reader's failure as the map's, with the system's code.
[[noreturn]] void Unreadable(std::string const& name, platform::EInOutError const& e)
{
    throw map::MapError(map::MapError::Kind::Unreadable, name, e.what(), e.error_number);
}

}

MapStream ReadMapStream(std::string const& name)
{
    try {
        platform::SequentialReader in(name);
        return ReadWhole(in, name);
    } catch (platform::EInOutError const& e) {
        Unreadable(name, e);
    }
}

MapStream ReadStandardInputMap()
{
    try {
        platform::SequentialReader in { platform::SequentialReader::StandardInputTag {} };
        return ReadWhole(in, "standard input");
    } catch (platform::EInOutError const& e) {
        Unreadable("standard input", e);
    }
}

bool FileHoldsMapStream(std::string const& name, MapStream const& stream)
{
    int64_t const size = platform::RegularFileSize(name);
    // The sign is tested before the cast, which would turn -1 into a huge size. A stream cut at
    // the bound has lost its true length, so only its beginning is compared.
    if (size < 0 || (!stream.LongerThanAnyMap() && uint64_t(size) != stream.bytes.size()))
        return false;
    return platform::RegularFileStartsWith(name, stream.bytes);
}
