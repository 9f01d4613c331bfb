/*
 * Swaps a finished folder into place by renaming, checks whether a process still runs, and writes
 * files that must be new. PlaceFolder tries a plain move, then an exchange, then two renames; its
 * result is the path where the old folder now lies, or empty if there was none. Failed renames and
 * writes throw EFCreateError with the errno value.
 */
#include "platform/folder_system.h"

#include "platform/errors.h"
#include "platform/utf8_path.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Raise(char const* verb, fs::path const& name, int error)
{
    throw EFCreateError(std::string("Unable to ") + verb + " \"" + Utf8FromPath(name) + "\": " + std::strerror(error), error);
}

void Rename(fs::path const& from, fs::path const& to, unsigned flags, fs::path const& named)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags) != 0)
        Raise("replace folder", named, errno);
}

}

fs::path PlaceFolder(fs::path const& built, fs::path const& target, fs::path const& aside)
{
    if (::renameat2(AT_FDCWD, built.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return {};
    // Kept because the exchange below overwrites errno.
    int const error = errno;
    if (error == EEXIST || error == ENOTEMPTY) {
        // Both names change hands in one step, so target is never absent; the old folder ends up
        // under built.
        if (::renameat2(AT_FDCWD, built.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0)
            return built;
        if (errno != EINVAL && errno != ENOSYS)
            Raise("replace folder", target, errno);
    } else if (error != EINVAL && error != ENOSYS) {
        Raise("create folder", target, error);
    }
    // A file system that trades no places (and, without RENAME_NOREPLACE,
    // one that may not tell us whether target exists): the old one aside
    // first, then the new one in.
    bool const old = ::access(target.c_str(), F_OK) == 0;
    if (old)
        Rename(target, aside, 0, target);
    Rename(built, target, 0, target);
    return old ? aside : fs::path();
}

uint32_t ThisProcessId() { return uint32_t(::getpid()); }

// Signal 0 only probes: EPERM means the process exists under another user, so only ESRCH counts as
// ended.
bool ProcessEnded(uint32_t id) { return ::kill(pid_t(id), 0) != 0 && errno == ESRCH; }

void WriteNewFile(fs::path const& name, std::span<uint8_t const> bytes)
{
    // O_EXCL refuses a name that already exists, even a dangling link.
    int const fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        Raise("create file", name, errno);
    while (!bytes.empty()) {
        ssize_t const written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write of 0 sets no errno, and close could change it.
            int const error = written < 0 ? errno : ENOSPC;
            ::close(fd);
            Raise("write file", name, error);
        }
        bytes = bytes.subspan(size_t(written));
    }
    if (::close(fd) != 0)
        Raise("write file", name, errno);
}

}
