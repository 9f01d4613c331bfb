/*
 * Judges names by their spelling, their attributes and handles opened with no access rights, so
 * that no data is read or written. FactsOf sorts out device names by spelling before it asks the
 * system about them; links are resolved by letting an ordinary open go through them. Failures come
 * back as values, and no state is kept between calls.
 */
#include "platform/win32/file_kind.h"

#include <algorithm>
#include <cwctype>
#include <windows.h>

namespace platform {

FileFacts FactsOf(std::wstring const& name)
{
    FileFacts facts;
    if (name.starts_with(L"\\\\.\\") || ReservedDeviceName(name)) {
        facts.kind = FileKind::Other;
        return facts;
    }
    DWORD const attributes = ::GetFileAttributesW(name.c_str());
    // Every failure leaves kind at Missing, a refused access as much as an absent file; only error
    // tells them apart.
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        facts.error = ::GetLastError();
        return facts;
    }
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
    // Without FILE_FLAG_OPEN_REPARSE_POINT the open goes through to the target, and backup
    // semantics let that be a folder.
    HANDLE const h = ::CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return {};
    std::wstring path(MAX_PATH, L'\0');
    DWORD n = ::GetFinalPathNameByHandleW(h, path.data(), DWORD(path.size()), FILE_NAME_NORMALIZED);
    // Too small a buffer gives the size needed with the closing null, success the length without
    // it. A 300-character path returns 301 first, then 300, and is cut to 300 below; a failure's 0
    // gives an empty path.
    if (n >= path.size()) {
        path.resize(n);
        n = ::GetFinalPathNameByHandleW(h, path.data(), DWORD(path.size()), FILE_NAME_NORMALIZED);
    }
    ::CloseHandle(h);
    path.resize(n < path.size() ? n : 0);
    return path;
}

bool ReservedDeviceName(std::wstring const& path)
{
    // With no separator, npos + 1 is 0 and the whole name is the leaf. "C:\out\lpt1 .txt" becomes
    // "lpt1 .txt", "lpt1 ", "lpt1" and then "LPT1", a port; "COM10" has five characters and is
    // none.
    std::wstring leaf = path.substr(path.find_last_of(L"\\/:") + 1);
    // What follows the first dot, and blanks before it, are not part of a
    // device's name.
    leaf = leaf.substr(0, leaf.find(L'.'));
    leaf.erase(leaf.find_last_not_of(L' ') + 1);
    std::transform(leaf.begin(), leaf.end(), leaf.begin(), [](wchar_t c) { return wchar_t(std::towupper(c)); });
    for (wchar_t const* device : { L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$" }) {
        if (leaf == device)
            return true;
    }
    bool const port = leaf.size() == 4 && (leaf.starts_with(L"COM") || leaf.starts_with(L"LPT"));
    wchar_t const digit = port ? leaf[3] : 0;
    return (digit >= L'0' && digit <= L'9') || digit == L'\u00b9' || digit == L'\u00b2' || digit == L'\u00b3';
}

std::wstring FolderPart(std::wstring const& path)
{
    size_t const end = path.find_last_of(L"\\/:");
    // A bare name gives an empty string, so a name appended to it stays relative to the current
    // folder.
    return end == std::wstring::npos ? L"" : path.substr(0, end + 1);
}

FileIdentity IdentityOf(std::wstring const& name)
{
    FileIdentity identity;
    HANDLE const h = ::CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // The zeros mean unknown: SameIdentity matches no two files on them.
    if (h == INVALID_HANDLE_VALUE)
        return identity;
    BY_HANDLE_FILE_INFORMATION info;
    if (::GetFileInformationByHandle(h, &info)) {
        identity.device = info.dwVolumeSerialNumber;
        identity.file = uint64_t(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
        identity.size = uint64_t(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
    }
    ::CloseHandle(h);
    return identity;
}

}
