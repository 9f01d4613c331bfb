#include "platform/standard_output.h"

#include "platform/errors.h"
#include "platform/win32/file_kind.h"
#include "platform/win32/wide_text.h"

#include <algorithm>
#include <windows.h>

namespace platform {

bool StandardOutputIsFile(std::string const& name)
{
    HANDLE const out = GetStdHandle(STD_OUTPUT_HANDLE);
    BY_HANDLE_FILE_INFORMATION info;
    if (out == nullptr || out == INVALID_HANDLE_VALUE || GetFileType(out) != FILE_TYPE_DISK
        || !GetFileInformationByHandle(out, &info))
        return false;
    FileIdentity const file = IdentityOf(Widen(name));
    return (file.device != 0 || file.file != 0) && file.device == info.dwVolumeSerialNumber
        && file.file == (uint64_t(info.nFileIndexHigh) << 32 | info.nFileIndexLow);
}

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
