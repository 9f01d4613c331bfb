#include "platform/files.h"

#include "platform/errors.h"
#include "platform/temporary_files.h"
#include "platform/win32/file_kind.h"
#include "platform/win32/posix_semantics.h"
#include "platform/win32/wide_text.h"

#include <windows.h>

namespace platform {

namespace {

// Gives the file a hidden name beside it; the new name, or "" when it cannot
// be moved. Moved, it may be deleted too, and goes once nobody holds it open:
// nothing for a sweep, and no writing folder to leave behind.
std::wstring MoveAside(std::wstring const& path)
{
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        std::wstring aside = FolderPart(path) + L".tilescribe-"
            + Widen(TemporaryName(ThisSystemToken(), uint32_t(::GetCurrentProcessId()), 100 + attempt));
        if (::MoveFileExW(path.c_str(), aside.c_str(), 0))
            return aside;
        if (::GetLastError() != ERROR_ALREADY_EXISTS && ::GetLastError() != ERROR_FILE_EXISTS)
            return {};
    }
    return {};
}

}

std::string SystemErrorText(int error_number)
{
    return WindowsErrorText(DWORD(error_number));
}

FileLookup LookUpFile(std::string const& name)
{
    FileFacts const facts = FactsOf(Widen(name));
    if (facts.kind == FileKind::Directory)
        return { FileLookup::Kind::Folder, ERROR_DIRECTORY };
    if (facts.kind == FileKind::Missing)
        return { FileLookup::Kind::Missing, int(facts.error) };
    return {};
}

bool FileExists(std::string const& name)
{
    return LookUpFile(name).kind == FileLookup::Kind::File;
}

bool RemoveOldOutput(std::string const& name)
{
    // Through links, which stay: the file they lead to goes.
    // A read-only file is one the user keeps: neither deleted nor written.
    std::wstring const target = FollowLinks(Widen(name));
    FileFacts const facts = target.empty() ? FileFacts {} : FactsOf(target);
    if (facts.kind != FileKind::Regular)
        return true;
    if (facts.read_only)
        return false;
    // Moved out of the way first: where the system deletes a file that
    // another program holds open only once it is closed, its name would
    // stay in the folder until then. Under a hidden name, it is gone by
    // then.
    std::wstring const aside = MoveAside(target);
    if (!aside.empty()) {
        DeleteNow(aside);
        return true;
    }
    DeleteNow(target);
    if (::GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES)
        return true;
    // No right to delete it: if it may be written, its content goes
    // instead, and no old picture survives.
    HANDLE const h = ::CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(h);
    return true;
}

bool SameIdentity(std::string const& a, std::string const& b)
{
    FileIdentity const ia = IdentityOf(Widen(a));
    FileIdentity const ib = IdentityOf(Widen(b));
    return (ia.device != 0 || ia.file != 0) && ia.device == ib.device && ia.file == ib.file;
}

// A named pipe's name (\\.\pipe\...) is in the device namespace, which
// the reader refuses; no other name leads to a pipe.
bool IsPipe(std::string const&)
{
    return false;
}

int64_t RegularFileSize(std::string const& name)
{
    std::wstring const path = Widen(name);
    if (FactsOf(path).kind != FileKind::Regular)
        return -1;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    return int64_t(uint64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow);
}

struct SequentialReader::Source {
    HANDLE file = INVALID_HANDLE_VALUE;
    ~Source()
    {
        if (file != INVALID_HANDLE_VALUE)
            ::CloseHandle(file);
    }
};

SequentialReader::SequentialReader(std::string const& name)
    : source_(std::make_unique<Source>())
    , name_(name)
{
    // A device (CON, AUX, COM1) is no map, and opening one for reading can
    // wait or take the console's input: it is refused by its name and kind
    // before that. Others may read the map at the same time; nobody may
    // write it while it is read.
    std::wstring const path = Widen(name);
    if (ReservedDeviceName(path) || path.starts_with(L"\\\\.\\"))
        Raise("open", "it is a device, not a file");
    HANDLE const h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        Raise("open", int(::GetLastError()));
    source_->file = h;
    DWORD const type = ::GetFileType(h);
    if (type == FILE_TYPE_CHAR)
        Raise("open", "it is a device, not a file");
    BY_HANDLE_FILE_INFORMATION info;
    if (type == FILE_TYPE_DISK && ::GetFileInformationByHandle(h, &info))
        RememberRead({ info.dwVolumeSerialNumber, uint64_t(info.nFileIndexHigh) << 32 | info.nFileIndexLow,
            uint64_t(info.nFileSizeHigh) << 32 | info.nFileSizeLow });
}

// A copy of the handle, so that closing the reader leaves the process's
// standard input open.
SequentialReader::SequentialReader(StandardInputTag)
    : source_(std::make_unique<Source>())
    , name_("standard input")
{
    HANDLE const in = ::GetStdHandle(STD_INPUT_HANDLE);
    if (in == nullptr || in == INVALID_HANDLE_VALUE)
        Raise("open", ERROR_INVALID_HANDLE);
    if (!::DuplicateHandle(::GetCurrentProcess(), in, ::GetCurrentProcess(), &source_->file, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
        source_->file = INVALID_HANDLE_VALUE;
        Raise("open", int(::GetLastError()));
    }
}

SequentialReader::SequentialReader(std::string const& name, std::span<uint8_t const> bytes)
    : name_(name)
{
    Hold(bytes);
}

SequentialReader::~SequentialReader() = default;

size_t SequentialReader::ReadSome()
{
    DWORD n = 0;
    if (!::ReadFile(source_->file, buffer_.get(), DWORD(BufferSize), &n, nullptr)) {
        // A pipe whose writer has finished ends there.
        if (::GetLastError() == ERROR_BROKEN_PIPE)
            return 0;
        Raise("read", int(::GetLastError()));
    }
    return n;
}

void SequentialReader::Close()
{
    if (!source_)
        return;
    HANDLE const h = source_->file;
    source_->file = INVALID_HANDLE_VALUE;
    if (!::CloseHandle(h))
        Raise("read", int(::GetLastError()));
}

}
