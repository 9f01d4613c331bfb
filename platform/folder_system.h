#pragma once
// What a folder that appears whole (atomic_folder.h) needs of the system,
// and the writing of the files in it: each system's own.
#include <cstdint>
#include <filesystem>
#include <span>

namespace platform {

// Puts the folder built at target. Where target exists, the two trade
// places in one step where the system can, and the old one is then at
// built; elsewhere the old one is first moved to aside. Returns where the
// old one now is, or an empty path where there was none. Raises
// EFCreateError naming target.
std::filesystem::path PlaceFolder(
    std::filesystem::path const& built, std::filesystem::path const& target, std::filesystem::path const& aside);

// This process's id, and whether the process of an id on this system has
// ended.
uint32_t ThisProcessId();
bool ProcessEnded(uint32_t id);

// Creates a new file (never one that exists) holding the bytes. Raises
// EFCreateError "Unable to create file "NAME": <cause>" (or write).
void WriteNewFile(std::filesystem::path const& name, std::span<uint8_t const> bytes);

}
