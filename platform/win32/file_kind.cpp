#include "platform/win32/file_kind.h"

#include <windows.h>

namespace platform {

FileFacts FactsOf(std::wstring const& name)
{
    FileFacts facts;
    if (name.starts_with(L"\\\\.\\")) {
        facts.kind = FileKind::Other;
        return facts;
    }
    DWORD const attributes = ::GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return facts;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        facts.kind = FileKind::Directory;
        return facts;
    }
    facts.read_only = attributes & FILE_ATTRIBUTE_READONLY;

    // Reserved names (NUL, CON, COM1, in any folder) have attributes too;
    // only the type of an open handle tells them from files. Asking for no
    // access at all touches neither the device nor another program's locks.
    facts.kind = FileKind::Regular;
    HANDLE const h = ::CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        if (::GetFileType(h) != FILE_TYPE_DISK)
            facts.kind = FileKind::Other;
        ::CloseHandle(h);
    }
    return facts;
}

std::wstring FollowLinks(std::wstring const& name)
{
    DWORD const attributes = ::GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return name;
    HANDLE const h = ::CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return {};
    std::wstring path(MAX_PATH, L'\0');
    DWORD n = ::GetFinalPathNameByHandleW(h, path.data(), DWORD(path.size()), FILE_NAME_NORMALIZED);
    if (n >= path.size()) {
        path.resize(n);
        n = ::GetFinalPathNameByHandleW(h, path.data(), DWORD(path.size()), FILE_NAME_NORMALIZED);
    }
    ::CloseHandle(h);
    path.resize(n < path.size() ? n : 0);
    return path;
}

}
