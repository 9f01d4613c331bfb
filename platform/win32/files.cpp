#include "platform/files.h"

#include "platform/errors.h"
#include "platform/win32/file_kind.h"
#include "platform/win32/wide_text.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace platform {

// The reader's descriptor is a C runtime descriptor over the file's handle,
// so the class keeps one shape on every system.
namespace {

HANDLE HandleOf(int fd)
{
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

[[noreturn]] void RaiseInOut(DWORD code)
{
    throw EInOutError(WindowsErrorText(code));
}

}

std::string SystemErrorText(int error_number)
{
    return WindowsErrorText(DWORD(error_number));
}

bool FileExists(std::string const& name)
{
    FileKind const kind = FactsOf(Widen(name)).kind;
    return kind == FileKind::Regular || kind == FileKind::Other;
}

void RemoveOldOutput(std::string const& name)
{
    // Through links, which stay: the file they lead to goes.
    // A read-only file is one the user keeps: neither deleted nor written.
    std::wstring const target = FollowLinks(Widen(name));
    FileFacts const facts = target.empty() ? FileFacts {} : FactsOf(target);
    if (facts.kind != FileKind::Regular || facts.read_only)
        return;
    if (::DeleteFileW(target.c_str()) || ::GetLastError() != ERROR_ACCESS_DENIED)
        return;
    // No right to delete it: if it may be written, its content goes
    // instead, and no old picture survives.
    HANDLE const h = ::CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE)
        ::CloseHandle(h);
}

namespace {

bool Identify(std::string const& name, BY_HANDLE_FILE_INFORMATION& info)
{
    HANDLE const h = ::CreateFileW(Widen(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    bool const known = ::GetFileInformationByHandle(h, &info);
    ::CloseHandle(h);
    return known;
}

}

bool SameFile(std::string const& a, std::string const& b)
{
    BY_HANDLE_FILE_INFORMATION ia, ib;
    if (!Identify(a, ia) || !Identify(b, ib))
        return false;
    return ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber && ia.nFileIndexHigh == ib.nFileIndexHigh
        && ia.nFileIndexLow == ib.nFileIndexLow;
}

SequentialReader::SequentialReader(std::string const& name)
{
    // No sharing: while the map is read, nobody else may open it.
    HANDLE const h = ::CreateFileW(Widen(name).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        RaiseInOut(::GetLastError());
    fd_ = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
    if (fd_ < 0) {
        ::CloseHandle(h);
        RaiseInOut(ERROR_TOO_MANY_OPEN_FILES);
    }
}

SequentialReader::~SequentialReader()
{
    if (fd_ >= 0)
        ::_close(fd_);
}

uint8_t SequentialReader::Refill()
{
    if (at_end_)
        return 26;
    DWORD n = 0;
    if (!::ReadFile(HandleOf(fd_), buffer_.get(), DWORD(BufferSize), &n, nullptr))
        RaiseInOut(::GetLastError());
    if (n == 0) {
        at_end_ = true;
        return 26;
    }
    filled_ = n;
    pos_ = 1;
    return buffer_[0];
}

void SequentialReader::Close()
{
    int const fd = fd_;
    fd_ = -1;
    if (::_close(fd) != 0)
        RaiseInOut(DWORD(_doserrno));
}

}
