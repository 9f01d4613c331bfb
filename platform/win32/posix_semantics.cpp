/*
 * Deletes and renames files through SetFileInformationByHandle with the POSIX flags. DeleteNow
 * falls back to DeleteFileW by itself, while RenameNow reports false and leaves the fallback to
 * its caller. KernelPath prepares the rename's target.
 */
#include "platform/win32/posix_semantics.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// The values of the Windows 10 SDK, which the headers give only to programs
// that require Windows 10.
auto const DispositionInfoEx = FILE_INFO_BY_HANDLE_CLASS(21);
auto const RenameInfoEx = FILE_INFO_BY_HANDLE_CLASS(22);
DWORD constexpr DispositionDelete = 0x1;
DWORD constexpr DispositionPosixSemantics = 0x2;
DWORD constexpr RenameReplaceIfExists = 0x1;
DWORD constexpr RenamePosixSemantics = 0x2;

struct DispositionEx {
    DWORD flags;
};

// The name as the kernel takes it: a whole path under \??\.
std::wstring KernelPath(std::wstring const& path)
{
    // A result below the buffer's size is the length without the terminator; a larger one is the
    // size needed with it. A full path of 300 characters first returns 301, and the second call
    // then returns 300.
    std::wstring whole(MAX_PATH, L'\0');
    DWORD n = ::GetFullPathNameW(path.c_str(), DWORD(whole.size()), whole.data(), nullptr);
    if (n >= whole.size()) {
        whole.resize(n);
        n = ::GetFullPathNameW(path.c_str(), DWORD(whole.size()), whole.data(), nullptr);
    }
    // A failed call leaves an empty path, so the result is the bare four-character prefix, which
    // RenameNow rejects.
    whole.resize(n < whole.size() ? n : 0);
    if (whole.starts_with(L"\\\\?\\"))
        return L"\\??\\" + whole.substr(4);
    if (whole.starts_with(L"\\\\"))
        return L"\\??\\UNC\\" + whole.substr(2);
    return L"\\??\\" + whole;
}

}

void DeleteNow(std::wstring const& path)
{
    // Opening the reparse point itself makes a symbolic link go, not the file it leads to.
    HANDLE const h = ::CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        DispositionEx disposition { DispositionDelete | DispositionPosixSemantics };
        bool const done = ::SetFileInformationByHandle(h, DispositionInfoEx, &disposition, sizeof disposition);
        ::CloseHandle(h);
        // The name disappears once the handle is closed, which is done by now.
        if (done)
            return;
    }
    ::DeleteFileW(path.c_str());
}

bool RenameNow(HANDLE file, std::wstring const& to)
{
    std::wstring const target = KernelPath(to);
    if (target.size() <= 4)
        return false;
    // FILE_RENAME_INFO ends in the name, which runs past the structure.
    size_t const size = offsetof(FILE_RENAME_INFO, FileName) + (target.size() + 1) * sizeof(wchar_t);
    std::vector<std::byte> buffer(size);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    // The flags share their place with the old ReplaceIfExists byte.
    DWORD const flags = RenameReplaceIfExists | RenamePosixSemantics;
    static_assert(offsetof(FILE_RENAME_INFO, ReplaceIfExists) == 0);
    std::memcpy(buffer.data(), &flags, sizeof flags);
    info->RootDirectory = nullptr;
    // Counted in bytes and without the terminator: 16 for those 8 characters.
    info->FileNameLength = DWORD(target.size() * sizeof(wchar_t));
    std::memcpy(info->FileName, target.c_str(), (target.size() + 1) * sizeof(wchar_t));
    return ::SetFileInformationByHandle(file, RenameInfoEx, info, DWORD(size));
}

}
