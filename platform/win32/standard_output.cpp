#include "platform/standard_output.h"

#include "platform/errors.h"
#include "platform/win32/file_kind.h"
#include "platform/win32/wide_text.h"

#include <algorithm>
#include <cstring>
#include <windows.h>

namespace platform {

namespace {

// The file index and volume of an open file as FileIdInfo gives them, with
// its size; false when the system cannot tell.
bool IdInfoOf(HANDLE h, FileIdentity& identity)
{
    FILE_ID_INFO id;
    FILE_STANDARD_INFO standard;
    if (!GetFileInformationByHandleEx(h, FileIdInfo, &id, sizeof id)
        || !GetFileInformationByHandleEx(h, FileStandardInfo, &standard, sizeof standard))
        return false;
    uint64_t low = 0, high = 0;
    std::memcpy(&low, id.FileId.Identifier, sizeof low);
    std::memcpy(&high, id.FileId.Identifier + sizeof low, sizeof high);
    identity = { id.VolumeSerialNumber, high == 0 ? low : 0, uint64_t(standard.EndOfFile.QuadPart) };
    return identity.file != 0;
}

}

bool StandardOutputIsFile(std::string const& name)
{
    HANDLE const out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == nullptr || out == INVALID_HANDLE_VALUE || GetFileType(out) != FILE_TYPE_DISK)
        return false;
    FileIdentity const file = IdentityOf(Widen(name));
    if (file.device == 0 && file.file == 0)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(out, &info))
        return file.device == info.dwVolumeSerialNumber && file.file == (uint64_t(info.nFileIndexHigh) << 32 | info.nFileIndexLow);
    // Wine refuses that for a handle that a Unix shell's redirection made,
    // yet gives its file index, with the volume as 0: the size stands in
    // for the volume there.
    FileIdentity opened;
    if (!IdInfoOf(out, opened) || opened.file != file.file)
        return false;
    return opened.device != 0 ? opened.device == file.device : opened.size == file.size;
}

bool StandardOutputIsTerminal()
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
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
