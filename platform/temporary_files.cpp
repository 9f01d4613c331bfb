/*
 * Builds the names of temporaries, takes such names apart again and decides which files a sweep
 * may remove. WriterOf accepts the form that TemporaryName gives, and Abandoned judges only the
 * facts its caller has gathered. RememberRead and ReadByThisRun share one list, guarded by a
 * mutex.
 */
#include "platform/temporary_files.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

namespace platform {

namespace {

// A run reads a map, or one per map of a run of many, each compared with an
// old output; the maps are read on several threads at once.
std::vector<FileIdentity>& FilesRead()
{
    // Use the reference only with FilesReadLock held: a push_back on another thread may move the
    // elements.
    static std::vector<FileIdentity> files;
    return files;
}

std::mutex FilesReadLock;

bool Digits(std::string_view s)
{
    // Ten digits hold the largest uint32_t, 4294967295, and keep std::stoull in WriterOf from
    // overflowing.
    return !s.empty() && s.size() <= 10 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool HexDigits(std::string_view s)
{
    // Lower case only, as SystemToken writes it; a single digit will do, so that "0" passes.
    return !s.empty() && s.size() <= 8 && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
}

}

std::string TemporaryName(std::string_view system, uint32_t writer, unsigned attempt)
{
    return std::string(system) + "-" + std::to_string(writer) + "-" + std::to_string(attempt);
}

std::string SystemToken(std::string_view identity)
{
    if (identity.empty())
        return "0";
    // FNV-1a: stable everywhere, and 32 bits tell a handful of systems
    // sharing a folder apart.
    uint32_t hash = 2166136261u;
    for (char c : identity) {
        // Without the cast, a char above 127 would be sign-extended where char is signed, and the
        // hash would differ between systems.
        hash ^= uint8_t(c);
        hash *= 16777619u;
    }
    char text[9];
    std::snprintf(text, sizeof text, "%08x", unsigned(hash));
    return text;
}

std::optional<TemporaryWriter> WriterOf(std::string_view name)
{
    size_t const first = name.find('-');
    // "1a2b3c4d-512-0" splits into "1a2b3c4d", "512" and "0". A third hyphen would land in the
    // last part, which Digits then turns down.
    size_t const second = first == std::string_view::npos ? first : name.find('-', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    std::string_view const system = name.substr(0, first);
    std::string_view const process = name.substr(first + 1, second - first - 1);
    if (!HexDigits(system) || !Digits(process) || !Digits(name.substr(second + 1)))
        return std::nullopt;
    unsigned long long const pid = std::stoull(std::string(process));
    // Ten digits may still be too many for 32 bits: 9999999999 passes Digits and ends here.
    if (pid > UINT32_MAX)
        return std::nullopt;
    return TemporaryWriter { std::string(system), uint32_t(pid) };
}

bool Abandoned(TemporaryFacts const& facts)
{
    if (facts.read_by_this_run || facts.locked)
        return false;
    // A writer on another system can't be asked about, so only age counts there; at exactly 3600
    // seconds the file still stays.
    return (facts.own_system && facts.writer_gone) || facts.unmodified_seconds > AbandonedAfterSeconds;
}

void RememberRead(FileIdentity const& file)
{
    std::lock_guard const hold(FilesReadLock);
    FilesRead().push_back(file);
}

bool ReadByThisRun(FileIdentity const& file)
{
    std::lock_guard const hold(FilesReadLock);
    return std::any_of(FilesRead().begin(), FilesRead().end(), [&](FileIdentity const& read) {
        // Equal size alone is enough, so an unrelated file of the same length is kept too.
        return (read.device == file.device && read.file == file.file) || read.size == file.size;
    });
}

}
