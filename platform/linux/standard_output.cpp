/*
 * Writes bytes to standard output in full, and tells whether that output is a terminal or a given
 * file. The write loop outlasts interruptions, short writes and a full non-blocking pipe; other
 * errors throw EFCreateError, except that a vanished reader goes to EndByBrokenPipe first.
 */
#include "platform/standard_output.h"

#include "platform/errors.h"
#include "platform/linux/broken_pipe.h"

#include <cerrno>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool StandardOutputIsFile(std::string const& name)
{
    struct stat out, file;
    if (::fstat(STDOUT_FILENO, &out) != 0 || ::stat(name.c_str(), &file) != 0)
        return false;
    // Device and inode together identify a file, so links and other spellings of its name match
    // too.
    return out.st_dev == file.st_dev && out.st_ino == file.st_ino;
}

bool StandardOutputIsTerminal()
{
    return ::isatty(STDOUT_FILENO) == 1;
}

void WriteStandardOutput(std::span<uint8_t const> bytes)
{
    while (!bytes.empty()) {
        ssize_t const n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Non-blocking, as an event loop that started the run may have
            // left it: the reader has not caught up yet.
            pollfd ready = { STDOUT_FILENO, POLLOUT, 0 };
            if (::poll(&ready, 1, -1) >= 0 || errno == EINTR)
                continue;
            throw EFCreateError("Unable to write to standard output: " + SystemErrorText(errno));
        }
        if (n < 0 && errno == EPIPE)
            EndByBrokenPipe();
        if (n <= 0)
            throw EFCreateError("Unable to write to standard output: " + SystemErrorText(n < 0 ? errno : EIO));
        // After 4 of 10 bytes, the next round writes the remaining 6.
        bytes = bytes.subspan(size_t(n));
    }
}

}
