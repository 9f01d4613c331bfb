#include "platform/temporary_files.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

char const Prefix[] = ".tilescribe-";

// A run reads one map, and compares an old output with it: a handful.
std::vector<FileIdentity>& FilesRead()
{
    static std::vector<FileIdentity> files;
    return files;
}

bool Digits(std::string_view s)
{
    return !s.empty() && s.size() <= 9 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}

std::string TemporaryName(uint32_t writer, unsigned attempt)
{
    return Prefix + std::to_string(writer) + "-" + std::to_string(attempt);
}

uint32_t WriterOf(std::string_view name)
{
    if (!name.starts_with(Prefix))
        return 0;
    name.remove_prefix(sizeof Prefix - 1);
    size_t const dash = name.find('-');
    if (dash == std::string_view::npos || !Digits(name.substr(0, dash)) || !Digits(name.substr(dash + 1)))
        return 0;
    return uint32_t(std::stoul(std::string(name.substr(0, dash))));
}

void RememberRead(FileIdentity const& file)
{
    FilesRead().push_back(file);
}

bool ReadByThisRun(FileIdentity const& file)
{
    return std::any_of(FilesRead().begin(), FilesRead().end(), [&](FileIdentity const& read) {
        return (read.device == file.device && read.file == file.file) || read.size == file.size;
    });
}

}
