#include "platform/standard_output.h"

#include "platform/errors.h"

#include <cerrno>
#include <unistd.h>

namespace platform {

void WriteStandardOutput(std::span<uint8_t const> bytes)
{
    while (!bytes.empty()) {
        ssize_t const n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw EFCreateError("Unable to write to standard output: " + SystemErrorText(n < 0 ? errno : EIO));
        bytes = bytes.subspan(size_t(n));
    }
}

}
