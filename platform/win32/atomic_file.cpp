#include "platform/atomic_file.h"

#include "platform/errors.h"
#include "platform/temporary_files.h"
#include "platform/win32/file_kind.h"
#include "platform/win32/posix_semantics.h"
#include "platform/win32/wide_text.h"

#include <algorithm>
#include <optional>
#include <vector>
#include <windows.h>

// Files are named by whole paths here, not by a folder handle. There are no
// signals to clean up after: a run that is killed leaves its temporary in
// the writing folder, which a later run into the folder removes. Windows has
// no unnamed files, so the temporary always has a name.

namespace platform {

namespace {

// With the system's cause where there is one: none for a name that leads
// to no regular file.
[[noreturn]] void CannotCreate(std::string const& name, DWORD error = 0)
{
    std::string const cause = error != 0 ? ": " + SystemErrorText(int(error)) : "";
    throw EFCreateError("Unable to create file \"" + name + "\"" + cause, int(error));
}

std::wstring HiddenName(unsigned attempt)
{
    return Widen(TemporaryName(ThisSystemToken(), uint32_t(::GetCurrentProcessId()), attempt));
}

// Where a temporary cannot go in the writing folder, it goes beside the
// target under this prefix; no sweep lists the output's folder.
wchar_t const BesideTargetPrefix[] = L".tilescribe-";

// Attempts at a step that another run can undo in between, by removing the
// writing folder once it held nothing.
unsigned constexpr FolderAttempts = 10;

int64_t SecondsSince(FILETIME const& then)
{
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    auto const ticks = [](FILETIME const& t) { return int64_t(uint64_t(t.dwHighDateTime) << 32 | t.dwLowDateTime); };
    return (ticks(now) - ticks(then)) / 10000000;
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
// (killed, a power cut) left in the writing folder (see Abandoned()); only
// that folder is listed. A temporary being written is open without delete
// sharing, so it cannot be removed anyway; the process test keeps the one
// that its writer has just closed to move it.
void SweepAbandoned(std::wstring const& folder)
{
    std::wstring const writing = folder + Widen(WritingFolder) + L"\\";
    WIN32_FIND_DATAW found;
    HANDLE const listing = ::FindFirstFileW((writing + L"*").c_str(), &found);
    if (listing == INVALID_HANDLE_VALUE)
        return;
    do {
        std::optional<TemporaryWriter> const writer = WriterOf(Narrow(found.cFileName));
        if (!writer || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        std::wstring const path = writing + found.cFileName;
        TemporaryFacts facts;
        facts.own_system = writer->system == ThisSystemToken() && ThisSystemToken() != "0";
        if (facts.own_system && writer->process == ::GetCurrentProcessId())
            continue;
        facts.writer_gone = facts.own_system && !Running(writer->process);
        facts.unmodified_seconds = SecondsSince(found.ftLastWriteTime);
        facts.read_by_this_run = ReadByThisRun(IdentityOf(path));
        if (Abandoned(facts))
            DeleteNow(path);
    } while (::FindNextFileW(listing, &found));
    ::FindClose(listing);
    ::RemoveDirectoryW(writing.c_str()); // fails harmlessly while it holds anything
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

void CutToNothing(HANDLE h)
{
    LARGE_INTEGER zero {};
    if (::SetFilePointerEx(h, zero, nullptr, FILE_BEGIN))
        ::SetEndOfFile(h);
}

// Errors that another run, or a virus scanner, causes for a moment while it
// opens, replaces or deletes the old output.
bool Transient(DWORD error)
{
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// Tries again for a short while where a transient error stops the attempt,
// where Linux would not have failed at all; false, with the last error, when
// the attempt keeps failing.
template<typename Attempt>
bool WithRetries(Attempt const& attempt)
{
    ULONGLONG const give_up = ::GetTickCount64() + 2000;
    for (;;) {
        if (attempt())
            return true;
        DWORD const error = ::GetLastError();
        if (!Transient(error) || ::GetTickCount64() >= give_up) {
            ::SetLastError(error);
            return false;
        }
        ::Sleep(5);
    }
}

// A file that another program holds open without letting it be deleted
// cannot be replaced; asking for nothing but the right to delete it tells,
// without touching its bytes.
bool HeldByAnother(std::wstring const& path)
{
    bool const free = WithRetries([&] {
        HANDLE const h = ::CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return ::GetLastError() != ERROR_SHARING_VIOLATION;
        ::CloseHandle(h);
        return true;
    });
    return !free;
}

enum class Mode {
    Hidden,
    InPlace
};

}

struct AtomicFile::State {
    std::string name;     // as given, for messages
    std::wstring target;  // the whole path the name leads to
    std::wstring hidden;  // the temporary's whole path, once it has one
    std::wstring writing; // the writing folder, with its separator, while the temporary lies there
    HANDLE file = INVALID_HANDLE_VALUE;
    Mode mode = Mode::Hidden;

    ~State() { Release(false); }

    bool CreateHidden();
    bool CreateIn(std::wstring const& where);
    bool OpenInPlace();
    void Commit();
    void CopyInPlace(DWORD refusal);
    // Closes what is open and removes the temporary; a file written in
    // place is cut to length 0 unless it was written whole.
    void Release(bool whole);
    [[noreturn]] void Fail(DWORD error);
};

AtomicFile::AtomicFile(std::string const& name)
    : state_(std::make_unique<State>())
{
    State& s = *state_;
    s.name = name;
    // Only a regular file may be replaced, judged by what the name leads to:
    // moving over a folder fails, a device (NUL, COM1, con.bmp) is no file
    // to replace, a read-only file is one that the user has asked to keep,
    // and one that another program holds open is refused before anything is
    // written.
    if (name.empty() || name.back() == '/' || name.back() == '\\')
        CannotCreate(name);
    s.target = FollowLinks(Widen(name));
    FileFacts const facts = s.target.empty() ? FileFacts { FileKind::Other } : FactsOf(s.target);
    if (facts.kind == FileKind::Directory || facts.kind == FileKind::Other)
        CannotCreate(name);
    // The message as it always was; the cause travels for whoever names it.
    if (facts.read_only)
        throw EFCreateError("Unable to create file \"" + name + "\"", ERROR_ACCESS_DENIED);
    if (facts.kind == FileKind::Regular && HeldByAnother(s.target))
        CannotCreate(name, ERROR_SHARING_VIOLATION);

    SweepAbandoned(FolderPart(s.target));
    if (s.CreateHidden())
        return;
    DWORD const error = ::GetLastError();
    if (Refused(error) && facts.kind == FileKind::Regular && s.OpenInPlace())
        return;
    s.Release(false);
    CannotCreate(name, error);
}

AtomicFile::~AtomicFile() = default;

// In the writing folder, made where missing and made again where another run
// removed it meanwhile; where it is not ours to use, beside the target.
bool AtomicFile::State::CreateHidden()
{
    std::wstring const folder = FolderPart(target);
    std::wstring const made = folder + Widen(WritingFolder);
    for (unsigned attempt = 0; attempt < FolderAttempts; ++attempt) {
        // It takes the folder's permissions, as a new file does; hidden, as
        // its dot does not hide it here.
        if (::CreateDirectoryW(made.c_str(), nullptr))
            ::SetFileAttributesW(made.c_str(), FILE_ATTRIBUTE_HIDDEN);
        else if (::GetLastError() != ERROR_ALREADY_EXISTS)
            break;
        writing = made + L"\\";
        if (CreateIn(writing))
            return true;
        DWORD const error = ::GetLastError();
        writing.clear();
        if (error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND)
            continue;
        if (!Refused(error) && error != ERROR_DIRECTORY) {
            ::SetLastError(error);
            return false;
        }
        break;
    }
    return CreateIn(folder + BesideTargetPrefix);
}

bool AtomicFile::State::CreateIn(std::wstring const& where)
{
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        std::wstring const temporary = where + HiddenName(attempt);
        // Shared with nobody, delete access above all: no sweep can remove
        // it while it is written.
        HANDLE const h = ::CreateFileW(temporary.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
            FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            if (::GetLastError() == ERROR_FILE_EXISTS || ::GetLastError() == ERROR_ALREADY_EXISTS)
                continue;
            return false;
        }
        hidden = temporary;
        file = h;
        mode = Mode::Hidden;
        return true;
    }
    ::SetLastError(ERROR_FILE_EXISTS);
    return false;
}

bool AtomicFile::State::OpenInPlace()
{
    // No temporary can go beside it, but the old output may still be
    // written, though not atomically.
    file = OpenExistingToOverwrite(target);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    mode = Mode::InPlace;
    return true;
}

void AtomicFile::State::Release(bool whole)
{
    // A file written in place is cut unless it was written whole, so that a
    // half-written picture cannot pass for a whole one.
    if (file != INVALID_HANDLE_VALUE && mode == Mode::InPlace && !whole)
        CutToNothing(file);
    if (file != INVALID_HANDLE_VALUE)
        ::CloseHandle(file);
    file = INVALID_HANDLE_VALUE;
    if (!hidden.empty())
        DeleteNow(hidden);
    hidden.clear();
    if (!writing.empty())
        ::RemoveDirectoryW(writing.c_str()); // fails harmlessly while it holds anything
    writing.clear();
}

void AtomicFile::State::Fail(DWORD error)
{
    Release(false);
    throw EFCreateError("Unable to write file \"" + name + "\": " + SystemErrorText(int(error)), int(error));
}

void AtomicFile::Write(std::span<uint8_t const> bytes)
{
    if (!WriteAll(state_->file, bytes))
        state_->Fail(::GetLastError());
}

void AtomicFile::Write(std::span<std::span<uint8_t const> const> pieces)
{
    for (auto piece : pieces)
        Write(piece);
}

void AtomicFile::Commit()
{
    state_->Commit();
}

void AtomicFile::State::Commit()
{
    // The bytes reach the disk before the file gets its name, so that not
    // even a power cut leaves a short file under the output's name.
    if (!::FlushFileBuffers(file))
        Fail(::GetLastError());

    if (mode == Mode::Hidden) {
        // Where the system offers it, the open temporary takes the name as
        // on Linux, even over an old output that another program holds open
        // with delete sharing; else it is closed and moved.
        if (RenameNow(file, target)) {
            hidden.clear(); // the temporary is the output now
        } else {
            ::CloseHandle(file);
            file = INVALID_HANDLE_VALUE;
            auto const replace = [&] {
                return ::MoveFileExW(hidden.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
            };
            if (WithRetries(replace))
                hidden.clear();
            else if (DWORD const error = ::GetLastError(); Refused(error))
                CopyInPlace(error); // the temporary goes below
            else
                Fail(error);
        }
    }
    Release(true);
}

void AtomicFile::State::CopyInPlace(DWORD refusal)
{
    // A file that may be written but not replaced (no right to delete it)
    // gets the finished temporary's bytes.
    HANDLE const out = OpenExistingToOverwrite(target);
    if (out == INVALID_HANDLE_VALUE)
        Fail(refusal);
    HANDLE const in = ::CreateFileW(hidden.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
        FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    DWORD error = in == INVALID_HANDLE_VALUE ? ::GetLastError() : 0;
    std::vector<uint8_t> buffer(size_t(1) << 20);
    while (error == 0) {
        DWORD n = 0;
        bool const read = ::ReadFile(in, buffer.data(), DWORD(buffer.size()), &n, nullptr);
        if (read && n == 0)
            break;
        if (!read || !WriteAll(out, { buffer.data(), n }))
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
        Fail(error);
}

}
