#include "platform/atomic_file.h"

#include "platform/errors.h"
#include "platform/win32/file_kind.h"
#include "platform/win32/wide_text.h"

#include <algorithm>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace platform {

// The temporary file is held through a C runtime descriptor over its
// handle, so the class keeps one shape on every system. Windows has no
// unnamed files: the temporary always has a name beside the target.
namespace {

[[noreturn]] void CannotCreate(std::string const& name)
{
    throw EFCreateError("Unable to create file \"" + name + "\"");
}

HANDLE HandleOf(int fd)
{
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

// A short name, so that it fits wherever the target's own name fits. The
// folder part keeps a drive ("C:out.bmp") as well as a path.
std::string TemporaryNameBeside(std::string const& name, unsigned attempt)
{
    size_t const end = name.find_last_of("\\/:");
    std::string const folder = end == std::string::npos ? "" : name.substr(0, end + 1);
    return folder + ".part-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(attempt);
}

bool WriteAll(HANDLE h, std::span<uint8_t const> bytes)
{
    // One call writes at most 4 GiB; stay well below.
    size_t constexpr most = size_t(1) << 30;
    while (!bytes.empty()) {
        DWORD written = 0;
        DWORD const count = DWORD(std::min(bytes.size(), most));
        if (!::WriteFile(h, bytes.data(), count, &written, nullptr))
            return false;
        if (written == 0) {
            ::SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        bytes = bytes.subspan(written);
    }
    return true;
}

}

AtomicFile::AtomicFile(std::string const& name)
    : name_(name)
{
    // Only a regular file may be replaced: moving over a folder fails, a
    // device (NUL, COM1) is no file to replace, and a read-only file is one
    // that the user has asked to keep.
    if (name.empty() || name.back() == '/' || name.back() == '\\')
        CannotCreate(name);
    FileFacts const target = FactsOf(Widen(name));
    if (target.kind == FileKind::Directory || target.kind == FileKind::Other || target.read_only)
        CannotCreate(name);

    for (unsigned attempt = 0; fd_ < 0 && attempt < 100; ++attempt) {
        std::string const temporary = TemporaryNameBeside(name, attempt);
        HANDLE const h = ::CreateFileW(Widen(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
            FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            if (::GetLastError() == ERROR_FILE_EXISTS || ::GetLastError() == ERROR_ALREADY_EXISTS)
                continue;
            CannotCreate(name);
        }
        hidden_ = temporary;
        fd_ = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
        if (fd_ < 0) {
            ::CloseHandle(h);
            Discard();
            CannotCreate(name);
        }
    }
    if (fd_ < 0)
        CannotCreate(name);
}

AtomicFile::~AtomicFile()
{
    Discard();
}

void AtomicFile::Discard()
{
    if (fd_ >= 0)
        ::_close(fd_);
    fd_ = -1;
    if (!hidden_.empty())
        ::DeleteFileW(Widen(hidden_).c_str());
    hidden_.clear();
}

void AtomicFile::Fail(int error_number)
{
    Discard();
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
    int const fd = fd_;
    fd_ = -1;
    if (::_close(fd) != 0)
        Fail(_doserrno);
    if (!::MoveFileExW(Widen(hidden_).c_str(), Widen(name_).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        Fail(int(::GetLastError()));
    hidden_.clear();
}

}
