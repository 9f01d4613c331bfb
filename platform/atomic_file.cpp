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

void WriteFileAtomically(std::string const& name, std::span<std::span<uint8_t const> const> pieces)
{
    // Only a regular file may be replaced: renaming over a folder fails, and
    // over a device or a pipe (/dev/null, a FIFO) it would put a plain file
    // in its place.
    struct stat st;
    if (name.empty() || name.back() == '/' || (::stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode)))
        CannotCreate(name);

    // Prefer a file without a name, which vanishes by itself if the process
    // dies mid-write; fall back to a hidden name on file systems without it.
    std::string hidden;
    int fd = ::open(FolderOf(name).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    bool const unnamed = fd >= 0;
    if (!unnamed) {
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            CannotCreate(name);
        for (unsigned attempt = 0; fd < 0 && attempt < 100; ++attempt) {
            hidden = HiddenNameBeside(name, attempt);
            fd = ::open(hidden.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST)
                CannotCreate(name);
        }
        if (fd < 0)
            CannotCreate(name);
    }

    auto fail = [&](int error_number) {
        ::close(fd);
        if (!hidden.empty())
            ::unlink(hidden.c_str());
        CannotWrite(name, error_number);
    };

    if (!WriteAll(fd, pieces))
        fail(errno);
    // The bytes reach the disk before the file gets its name, so that not
    // even a power cut leaves a short file under the output's name.
    if (::fdatasync(fd) != 0 && errno != EINVAL)
        fail(errno);

    if (unnamed) {
        for (unsigned attempt = 0;; ++attempt) {
            hidden = HiddenNameBeside(name, attempt);
            if (LinkUnnamed(fd, hidden))
                break;
            if (errno != EEXIST || attempt == 100) {
                int e = errno;
                hidden.clear();
                fail(e);
            }
        }
    }
    if (::close(fd) != 0) {
        int e = errno;
        ::unlink(hidden.c_str());
        CannotWrite(name, e);
    }
    if (::rename(hidden.c_str(), name.c_str()) != 0) {
        int e = errno;
        ::unlink(hidden.c_str());
        CannotWrite(name, e);
    }
}

}
