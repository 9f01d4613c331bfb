#include "platform/atomic_file.h"

#include "platform/errors.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string>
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

std::string FolderOf(std::string const& name)
{
    size_t slash = name.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return name.substr(0, slash);
}

// A short name, so that it fits wherever the target's own name fits.
std::string HiddenNameBeside(std::string const& name, unsigned attempt)
{
    size_t slash = name.rfind('/');
    std::string folder = slash == std::string::npos ? "" : name.substr(0, slash + 1);
    return folder + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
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

// Gives the unnamed file a hidden name beside the target.
bool LinkUnnamed(int fd, std::string const& hidden)
{
    if (::linkat(fd, "", AT_FDCWD, hidden.c_str(), AT_EMPTY_PATH) == 0)
        return true;
    std::string proc = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, hidden.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

}

AtomicFile::AtomicFile(std::string const& name)
    : name_(name)
{
    // Only a regular file may be replaced: renaming over a folder fails, and
    // over a device or a pipe (/dev/null, a FIFO) it would put a plain file
    // in its place.
    struct stat st;
    if (name.empty() || name.back() == '/' || (::stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode)))
        CannotCreate(name);

    // Prefer a file without a name, which vanishes by itself if the process
    // dies mid-write; fall back to a hidden name on file systems without it.
    fd_ = ::open(FolderOf(name).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    unnamed_ = fd_ >= 0;
    if (unnamed_)
        return;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        CannotCreate(name);
    for (unsigned attempt = 0; fd_ < 0 && attempt < 100; ++attempt) {
        hidden_ = HiddenNameBeside(name, attempt);
        fd_ = ::open(hidden_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) {
            hidden_.clear();
            CannotCreate(name);
        }
    }
    if (fd_ < 0) {
        hidden_.clear();
        CannotCreate(name);
    }
}

AtomicFile::~AtomicFile()
{
    Discard();
}

void AtomicFile::Discard()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!hidden_.empty())
        ::unlink(hidden_.c_str());
    hidden_.clear();
}

void AtomicFile::Fail(int error_number)
{
    Discard();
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

    if (unnamed_) {
        for (unsigned attempt = 0;; ++attempt) {
            hidden_ = HiddenNameBeside(name_, attempt);
            if (LinkUnnamed(fd_, hidden_))
                break;
            if (errno != EEXIST || attempt == 100) {
                int e = errno;
                hidden_.clear();
                Fail(e);
            }
        }
    }
    int const fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        Fail(errno);
    if (::rename(hidden_.c_str(), name_.c_str()) != 0)
        Fail(errno);
    hidden_.clear();
}

void WriteFileAtomically(std::string const& name, std::span<std::span<uint8_t const> const> pieces)
{
    AtomicFile file(name);
    file.Write(pieces);
    file.Commit();
}

}
