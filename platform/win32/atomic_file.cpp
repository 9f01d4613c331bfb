#include "platform/atomic_file.h"

#include "platform/errors.h"
#include "platform/win32/file_kind.h"
#include "platform/win32/wide_text.h"

#include <algorithm>
#include <fcntl.h>
#include <io.h>
#include <string_view>
#include <vector>
#include <windows.h>

// On Windows the class keeps its shape with other meanings where the system
// differs: files are named by whole paths, not by a folder handle, so leaf_
// and hidden_ hold the target's and the temporary's whole paths and folder_
// stays unused; fd_ is a C runtime descriptor over the open file's handle.
// There are no signals to clean up after (ticket_ stays unused): a run that
// is killed leaves its temporary, which a later run into the folder removes.
// Windows has no unnamed files, so the temporary always has a name.

namespace platform {

namespace {

[[noreturn]] void CannotCreate(std::string const& name)
{
    throw EFCreateError("Unable to create file \"" + name + "\"");
}

HANDLE HandleOf(int fd)
{
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

// The folder part of a path, with its last separator; a drive ("C:out.bmp")
// counts as a folder too.
std::wstring FolderPart(std::wstring const& path)
{
    size_t const end = path.find_last_of(L"\\/:");
    return end == std::wstring::npos ? L"" : path.substr(0, end + 1);
}

// The temporary is ".tilescribe-PID-N" beside the target: the writer's
// process id, so that a later run can tell a leftover from a file being
// written, and N counting attempts. It is short, so that it fits wherever
// the target's name fits.
wchar_t const HiddenPrefix[] = L".tilescribe-";

std::wstring HiddenName(unsigned attempt)
{
    return HiddenPrefix + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(attempt);
}

// The process that wrote a temporary of ours, or 0 for any other name.
DWORD WriterOf(std::wstring_view name)
{
    if (!name.starts_with(HiddenPrefix))
        return 0;
    name.remove_prefix(std::size(HiddenPrefix) - 1);
    size_t const dash = name.find(L'-');
    auto digits = [](std::wstring_view s) {
        return !s.empty() && s.size() <= 9 && std::all_of(s.begin(), s.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
    };
    if (dash == std::wstring_view::npos || !digits(name.substr(0, dash)) || !digits(name.substr(dash + 1)))
        return 0;
    return DWORD(std::stoul(std::wstring(name.substr(0, dash))));
}

bool Running(DWORD process_id)
{
    HANDLE const process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id);
    if (!process)
        return ::GetLastError() != ERROR_INVALID_PARAMETER; // no such process
    DWORD code = 0;
    bool const running = !::GetExitCodeProcess(process, &code) || code == STILL_ACTIVE;
    ::CloseHandle(process);
    return running;
}

// Removes the temporaries that runs stopped without a chance to clean up
// (killed, a power cut) left in the folder. A temporary being written is
// open without sharing, so it could not be removed anyway; the process
// test keeps the one that its writer has just closed to move it.
void SweepAbandoned(std::wstring const& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE const listing = ::FindFirstFileW((folder + HiddenPrefix + L"*").c_str(), &found);
    if (listing == INVALID_HANDLE_VALUE)
        return;
    do {
        DWORD const writer = WriterOf(found.cFileName);
        if (writer != 0 && writer != ::GetCurrentProcessId() && !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            && !Running(writer))
            ::DeleteFileW((folder + found.cFileName).c_str());
    } while (::FindNextFileW(listing, &found));
    ::FindClose(listing);
}

// The errors of a folder or file that we may not change as we would like,
// though the file itself may still be written.
bool Refused(DWORD error)
{
    return error == ERROR_ACCESS_DENIED;
}

bool WriteAll(HANDLE h, std::span<uint8_t const> bytes)
{
    // One call writes at most 4 GiB; stay well below.
    size_t constexpr most = size_t(1) << 30;
    while (!bytes.empty()) {
        DWORD written = 0;
        if (!::WriteFile(h, bytes.data(), DWORD(std::min(bytes.size(), most)), &written, nullptr))
            return false;
        if (written == 0) {
            ::SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        bytes = bytes.subspan(written);
    }
    return true;
}

// Opens an existing file for writing from its start, cut to length 0, and
// shared with nobody while it is written.
HANDLE OpenExistingToOverwrite(std::wstring const& path)
{
    return ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A file that another program holds open without letting it be deleted
// cannot be replaced; asking for nothing but the right to delete it tells,
// without touching its bytes.
bool HeldByAnother(std::wstring const& path)
{
    HANDLE const h = ::CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_SHARING_VIOLATION;
    ::CloseHandle(h);
    return false;
}

void CutToNothing(HANDLE h)
{
    LARGE_INTEGER zero {};
    if (::SetFilePointerEx(h, zero, nullptr, FILE_BEGIN))
        ::SetEndOfFile(h);
}

}

AtomicFile::AtomicFile(std::string const& name)
    : name_(name)
{
    // Only a regular file may be replaced, judged by what the name leads to:
    // moving over a folder fails, a device (NUL, COM1) is no file to replace,
    // a read-only file is one that the user has asked to keep, and one that
    // another program holds open is refused before anything is written.
    if (name.empty() || name.back() == '/' || name.back() == '\\')
        CannotCreate(name);
    std::wstring const target = FollowLinks(Widen(name));
    FileFacts const facts = target.empty() ? FileFacts { FileKind::Other } : FactsOf(target);
    if (facts.kind == FileKind::Directory || facts.kind == FileKind::Other || facts.read_only)
        CannotCreate(name);
    leaf_ = Narrow(target);
    if (facts.kind == FileKind::Regular && HeldByAnother(target))
        CannotCreate(name);

    if (CreateHidden())
        return;
    if (Refused(::GetLastError()) && facts.kind == FileKind::Regular && OpenInPlace())
        return;
    Release(false);
    CannotCreate(name);
}

bool AtomicFile::CreateHidden()
{
    std::wstring const folder = FolderPart(Widen(leaf_));
    SweepAbandoned(folder);
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        std::wstring const temporary = folder + HiddenName(attempt);
        HANDLE const h = ::CreateFileW(temporary.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
            FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            if (::GetLastError() == ERROR_FILE_EXISTS || ::GetLastError() == ERROR_ALREADY_EXISTS)
                continue;
            return false;
        }
        hidden_ = Narrow(temporary);
        mode_ = Mode::Hidden;
        fd_ = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDWR | _O_BINARY);
        if (fd_ < 0) {
            ::CloseHandle(h);
            ::SetLastError(ERROR_TOO_MANY_OPEN_FILES);
            return false;
        }
        return true;
    }
    ::SetLastError(ERROR_FILE_EXISTS);
    return false;
}

bool AtomicFile::OpenInPlace()
{
    // No temporary can go beside it, but the old output may still be
    // written, though not atomically.
    HANDLE const h = OpenExistingToOverwrite(Widen(leaf_));
    if (h == INVALID_HANDLE_VALUE)
        return false;
    fd_ = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
    if (fd_ < 0) {
        ::CloseHandle(h);
        return false;
    }
    mode_ = Mode::InPlace;
    return true;
}

AtomicFile::~AtomicFile()
{
    Release(false);
}

void AtomicFile::Release(bool whole)
{
    // A file written in place is cut unless it was written whole, so that a
    // half-written picture cannot pass for a whole one.
    if (fd_ >= 0 && mode_ == Mode::InPlace && !whole)
        CutToNothing(HandleOf(fd_));
    if (fd_ >= 0)
        ::_close(fd_);
    fd_ = -1;
    if (!hidden_.empty())
        ::DeleteFileW(Widen(hidden_).c_str());
    hidden_.clear();
}

void AtomicFile::Fail(int error_number)
{
    Release(false);
    throw EFCreateError("Unable to write file \"" + name_ + "\": " + SystemErrorText(error_number));
}

void AtomicFile::Write(std::span<uint8_t const> bytes)
{
    if (!WriteAll(HandleOf(fd_), bytes))
        Fail(int(::GetLastError()));
}

void AtomicFile::Write(std::span<std::span<uint8_t const> const> pieces)
{
    for (auto piece : pieces)
        Write(piece);
}

void AtomicFile::Commit()
{
    // The bytes reach the disk before the file gets its name, so that not
    // even a power cut leaves a short file under the output's name.
    if (!::FlushFileBuffers(HandleOf(fd_)))
        Fail(int(::GetLastError()));

    if (mode_ != Mode::InPlace) {
        // The temporary is open without sharing, which a move would break.
        int const fd = fd_;
        fd_ = -1;
        if (::_close(fd) != 0)
            Fail(_doserrno);
        std::wstring const hidden = Widen(hidden_);
        if (::MoveFileExW(hidden.c_str(), Widen(leaf_).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            hidden_.clear(); // the temporary is the output now
        else if (DWORD const error = ::GetLastError(); Refused(error))
            CopyInPlace(int(error)); // the temporary goes below
        else
            Fail(int(error));
    }
    Release(true);
}

void AtomicFile::CopyInPlace(int refusal)
{
    // A file that may be written but not replaced (no right to delete it)
    // gets the finished temporary's bytes.
    HANDLE const out = OpenExistingToOverwrite(Widen(leaf_));
    if (out == INVALID_HANDLE_VALUE)
        Fail(refusal);
    HANDLE const in = ::CreateFileW(Widen(hidden_).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
        FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    DWORD error = in == INVALID_HANDLE_VALUE ? ::GetLastError() : 0;
    std::vector<uint8_t> buffer(size_t(1) << 20);
    while (error == 0) {
        DWORD n = 0;
        if (!::ReadFile(in, buffer.data(), DWORD(buffer.size()), &n, nullptr))
            error = ::GetLastError();
        else if (n == 0)
            break;
        else if (!WriteAll(out, { buffer.data(), n }))
            error = ::GetLastError();
    }
    if (error == 0 && !::FlushFileBuffers(out))
        error = ::GetLastError();
    if (error != 0)
        CutToNothing(out);
    if (in != INVALID_HANDLE_VALUE)
        ::CloseHandle(in);
    ::CloseHandle(out);
    if (error != 0)
        Fail(int(error));
}

}
