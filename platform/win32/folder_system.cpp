/*
 * Puts a finished folder in place by renaming, tells whether a process has ended, and writes whole
 * files. Placing and writing report failure by throwing through Raise, while the process check
 * just answers yes or no.
 */
#include "platform/folder_system.h"

#include "platform/errors.h"
#include "platform/utf8_path.h"

#include <fstream>
#include <system_error>
#include <windows.h>

namespace platform {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Raise(char const* verb, fs::path const& name, std::error_code const& error)
{
    throw EFCreateError(std::string("Unable to ") + verb + " \"" + Utf8FromPath(name) + "\": " + error.message(), error.value());
}

}

// Windows trades no places between folders: the old one goes aside first.
fs::path PlaceFolder(fs::path const& built, fs::path const& target, fs::path const& aside)
{
    std::error_code error;
    bool const old = fs::exists(target, error);
    if (old) {
        fs::rename(target, aside, error);
        if (error)
            Raise("replace folder", target, error);
    }
    fs::rename(built, target, error);
    if (error)
        Raise("create folder", target, error);
    // The old folder still exists under aside; a non-empty result tells the caller where.
    return old ? aside : fs::path();
}

uint32_t ThisProcessId() { return uint32_t(::GetCurrentProcessId()); }

bool ProcessEnded(uint32_t id)
{
    HANDLE const process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(id));
    // OpenProcess gives this code for an id no process has; other failures, such as refused
    // access, count as still running.
    if (!process)
        return ::GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    bool const ended = ::GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
    ::CloseHandle(process);
    return ended;
}

void WriteNewFile(fs::path const& name, std::span<uint8_t const> bytes)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    if (!out)
        Raise("create file", name, std::make_error_code(std::errc::io_error));
    out.write(reinterpret_cast<char const*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing writes out what the stream still buffers, so a full disk may show only here; the
    // check has to come after it.
    out.close();
    if (!out)
        Raise("write file", name, std::make_error_code(std::errc::io_error));
}

}
