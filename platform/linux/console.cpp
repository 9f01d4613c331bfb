/*
 * Writes straight to standard error's descriptor, unbuffered, and tells whether it is a terminal.
 */
#include "platform/console.h"

#include <cerrno>
#include <unistd.h>

namespace platform {

bool StandardErrorIsTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

void WriteStandardError(std::string_view text)
{
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // Any other failure drops the rest of the text, unreported.
        if (n <= 0)
            break;
        done += size_t(n);
    }
}

}
