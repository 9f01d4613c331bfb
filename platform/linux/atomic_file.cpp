#include "platform/atomic_file.h"

#include "platform/errors.h"
#include "platform/linux/links.h"
#include "platform/linux/pending_output.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

[[noreturn]] void CannotCreate(std::string const& name)
{
    throw EFCreateError("Unable to create file \"" + name + "\"");
}

[[noreturn]] void CannotWrite(std::string const& name, int error_number)
{
    throw EFCreateError("Unable to write file \"" + name + "\": " + SystemErrorText(error_number));
}

// Where unnamed files are not supported, the temporary is ".tilescribe-PID-N"
// beside the target: the writer's process id, so that a later run can tell
// a leftover from a file being written, and N counting attempts. Every call
// names it relative to the folder, so it fits wherever the target's name fits.
char const HiddenPrefix[] = ".tilescribe-";

std::string HiddenName(unsigned attempt)
{
    return HiddenPrefix + std::to_string(::getpid()) + "-" + std::to_string(attempt);
}

// The process that wrote a temporary of ours, or 0 for any other name.
pid_t WriterOf(std::string_view name)
{
    if (!name.starts_with(HiddenPrefix))
        return 0;
    name.remove_prefix(sizeof HiddenPrefix - 1);
    size_t const dash = name.find('-');
    auto digits = [](std::string_view s) {
        return !s.empty() && s.size() <= 9 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (dash == std::string_view::npos || !digits(name.substr(0, dash)) || !digits(name.substr(dash + 1)))
        return 0;
    return pid_t(std::stol(std::string(name.substr(0, dash))));
}

// A temporary whose writer is gone: no such process here, and no lock on
// the file, which its writer holds while it writes (the lock also speaks
// for writers on other machines sharing the folder).
bool Abandoned(int folder, char const* name, pid_t writer)
{
    if (writer == ::getpid() || ::kill(writer, 0) == 0 || errno != ESRCH)
        return false;
    int const fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    bool const free = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::fcntl(fd, F_OFD_GETLK, &lock) == 0
        && lock.l_type == F_UNLCK;
    ::close(fd);
    return free;
}

// Removes the temporaries that runs stopped without a chance to clean up
// (SIGKILL, a power cut) left in the folder.
void SweepAbandoned(int folder)
{
    int const fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR* listing = ::fdopendir(fd);
    if (!listing) {
        ::close(fd);
        return;
    }
    while (dirent const* entry = ::readdir(listing)) {
        pid_t const writer = WriterOf(entry->d_name);
        if (writer > 0 && Abandoned(folder, entry->d_name, writer))
            ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(listing);
}

// The errors of a folder or file that we may not change as we would like,
// though the file itself may still be written.
bool Refused(int error_number)
{
    return error_number == EACCES || error_number == EPERM || error_number == EBUSY;
}

bool WriteAll(int fd, std::span<std::span<uint8_t const> const> pieces)
{
    std::vector<iovec> iov;
    for (auto p : pieces) {
        if (!p.empty())
            iov.push_back({ const_cast<uint8_t*>(p.data()), p.size() });
    }
    size_t first = 0;
    while (first < iov.size()) {
        size_t count = std::min<size_t>(iov.size() - first, IOV_MAX);
        ssize_t n = ::writev(fd, iov.data() + first, int(count));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        size_t done = size_t(n);
        while (first < iov.size() && done >= iov[first].iov_len) {
            done -= iov[first].iov_len;
            ++first;
        }
        if (first < iov.size()) {
            iov[first].iov_base = static_cast<uint8_t*>(iov[first].iov_base) + done;
            iov[first].iov_len -= done;
        }
    }
    return true;
}

// Gives the unnamed file a hidden name in the folder.
bool LinkUnnamed(int fd, int folder, std::string const& hidden)
{
    if (::linkat(fd, "", folder, hidden.c_str(), AT_EMPTY_PATH) == 0)
        return true;
    std::string proc = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, proc.c_str(), folder, hidden.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Opens an existing regular file for writing from its start, cut to length 0.
int OpenExistingToOverwrite(int folder, std::string const& leaf)
{
    // No O_CREAT: only a file that is there, and no link may have crept in.
    int const fd = ::openat(folder, leaf.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return -1;
    }
    return fd;
}

}

AtomicFile::AtomicFile(std::string const& name)
    : name_(name)
{
    // Only a regular file may be replaced, and a name is judged by what it
    // leads to: renaming over a link to a folder, a device or a pipe
    // (/dev/stdout) would put a plain file where the link was.
    std::string const target = name.empty() || name.back() == '/' ? "" : FollowLinks(name);
    struct stat st;
    if (target.empty() || (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)))
        CannotCreate(name);
    leaf_ = LeafOf(target);
    folder_ = ::open(FolderOf(target).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0)
        CannotCreate(name);

    // Prefer a file without a name, which vanishes by itself if the process
    // dies mid-write; fall back to a hidden name on file systems without it.
    fd_ = ::openat(folder_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd_ >= 0)
        return;
    bool const unnamed_unsupported = errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL;
    if (unnamed_unsupported && CreateHidden())
        return;
    if (Refused(errno) && OpenInPlace())
        return;
    Release(false);
    CannotCreate(name);
}

bool AtomicFile::CreateHidden()
{
    SweepAbandoned(folder_);
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        hidden_ = HiddenName(attempt);
        // Remembered before it exists, so that no signal can come between.
        ticket_ = RememberTemporary(folder_, hidden_.c_str());
        fd_ = ::openat(folder_, hidden_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            mode_ = Mode::Hidden;
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            ::fcntl(fd_, F_OFD_SETLK, &lock);
            return true;
        }
        int const e = errno;
        Forget(ticket_);
        ticket_ = -1;
        hidden_.clear();
        if (e != EEXIST) {
            errno = e;
            return false;
        }
    }
    return false;
}

bool AtomicFile::OpenInPlace()
{
    // No temporary can go beside it, but the old output may still be
    // written, though not atomically.
    fd_ = OpenExistingToOverwrite(folder_, leaf_);
    if (fd_ < 0)
        return false;
    mode_ = Mode::InPlace;
    ticket_ = RememberInPlace(fd_);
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
        (void)!::ftruncate(fd_, 0);
    if (!hidden_.empty())
        ::unlinkat(folder_, hidden_.c_str(), 0);
    hidden_.clear();
    // Forgotten once nothing is left to remove or cut, and before the file
    // descriptors can be used again for something else.
    Forget(ticket_);
    ticket_ = -1;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (folder_ >= 0)
        ::close(folder_);
    folder_ = -1;
}

void AtomicFile::Fail(int error_number)
{
    Release(false);
    CannotWrite(name_, error_number);
}

void AtomicFile::Write(std::span<uint8_t const> bytes)
{
    std::span<uint8_t const> const pieces[] = { bytes };
    Write(pieces);
}

void AtomicFile::Write(std::span<std::span<uint8_t const> const> pieces)
{
    if (!WriteAll(fd_, pieces))
        Fail(errno);
    for (auto p : pieces)
        written_ += p.size();
    // Start the disk on each few MiB as soon as they are written, so that it
    // works while the caller makes the rest and Commit's sync has little left
    // to wait for. Only a hint: its errors show in that sync.
    uint64_t constexpr WritebackStep = uint64_t(8) << 20;
    if (written_ - writeback_started_ >= WritebackStep) {
        ::sync_file_range(fd_, off64_t(writeback_started_), off64_t(written_ - writeback_started_), SYNC_FILE_RANGE_WRITE);
        writeback_started_ = written_;
    }
}

void AtomicFile::Commit()
{
    // The bytes reach the disk before the file gets its name, so that not
    // even a power cut leaves a short file under the output's name.
    if (::fdatasync(fd_) != 0 && errno != EINVAL)
        Fail(errno);

    if (mode_ == Mode::Unnamed) {
        for (unsigned attempt = 0;; ++attempt) {
            hidden_ = HiddenName(attempt);
            ticket_ = RememberTemporary(folder_, hidden_.c_str());
            if (LinkUnnamed(fd_, folder_, hidden_))
                break;
            int const e = errno;
            Forget(ticket_);
            ticket_ = -1;
            hidden_.clear();
            if (e != EEXIST || attempt == 100)
                Fail(e);
        }
    }
    if (mode_ != Mode::InPlace) {
        if (::renameat(folder_, hidden_.c_str(), folder_, leaf_.c_str()) == 0)
            hidden_.clear(); // the temporary is the output now
        else if (Refused(errno))
            CopyInPlace(errno); // the temporary goes below
        else
            Fail(errno);
    }
    Release(true);
}

void AtomicFile::CopyInPlace(int refusal)
{
    // Another user's file in a sticky folder (/tmp) may be written but not
    // replaced: the finished temporary is copied over it.
    int const out = OpenExistingToOverwrite(folder_, leaf_);
    if (out < 0)
        Fail(refusal);
    int const cut = RememberInPlace(out);
    std::vector<uint8_t> buffer(size_t(1) << 20);
    off_t offset = 0;
    int error_number = 0;
    for (;;) {
        ssize_t const n = ::pread(fd_, buffer.data(), buffer.size(), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error_number = n < 0 ? errno : 0;
            break;
        }
        std::span<uint8_t const> const piece[] = { { buffer.data(), size_t(n) } };
        if (!WriteAll(out, piece)) {
            error_number = errno;
            break;
        }
        offset += n;
    }
    if (error_number == 0 && ::fdatasync(out) != 0 && errno != EINVAL)
        error_number = errno;
    if (error_number != 0)
        (void)!::ftruncate(out, 0);
    Forget(cut);
    ::close(out);
    if (error_number != 0)
        Fail(error_number);
}

}
