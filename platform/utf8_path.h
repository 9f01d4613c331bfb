#pragma once
// File names are UTF-8 text inside the program; std::filesystem takes them
// as such only when told (on Windows a plain string is the ANSI code page).
#include <filesystem>
#include <string>

namespace platform {

inline std::filesystem::path PathFromUtf8(std::string const& name)
{
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

inline std::string Utf8FromPath(std::filesystem::path const& path)
{
    std::u8string const text = path.u8string();
    return { text.begin(), text.end() };
}

}
