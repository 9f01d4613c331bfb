#include "platform/standard_output.h"

#include "platform/errors.h"

#include <algorithm>
#include <windows.h>

namespace platform {

// The handle itself, not the C runtime's stream: no text-mode translation
// of the picture's bytes.
void WriteStandardOutput(std::span<uint8_t const> bytes)
{
    HANDLE const out = GetStdHandle(STD_OUTPUT_HANDLE);
    while (!bytes.empty()) {
        DWORD const chunk = DWORD(std::min<size_t>(bytes.size(), size_t(1) << 30));
        DWORD written = 0;
        if (out == nullptr || out == INVALID_HANDLE_VALUE)
            throw EFCreateError("Unable to write to standard output: " + SystemErrorText(ERROR_INVALID_HANDLE));
        if (!WriteFile(out, bytes.data(), chunk, &written, nullptr) || written == 0)
            throw EFCreateError("Unable to write to standard output: " + SystemErrorText(int(GetLastError())));
        bytes = bytes.subspan(written);
    }
}

}
