#include "map/map_stream.h"

#include "platform/files.h"

namespace {

MapStream ReadWhole(platform::SequentialReader& in, std::string name)
{
    MapStream stream { std::move(name), in.ReadRest(LargestMapFileBytes) };
    in.Close();
    return stream;
}

}

MapStream ReadMapStream(std::string const& name)
{
    platform::SequentialReader in(name);
    return ReadWhole(in, name);
}

MapStream ReadStandardInputMap()
{
    platform::SequentialReader in { platform::SequentialReader::StandardInputTag {} };
    return ReadWhole(in, "standard input");
}

bool FileHoldsMapStream(std::string const& name, MapStream const& stream)
{
    int64_t const size = platform::RegularFileSize(name);
    if (size < 0 || (!stream.LongerThanAnyMap() && uint64_t(size) != stream.bytes.size()))
        return false;
    return platform::RegularFileStartsWith(name, stream.bytes);
}
