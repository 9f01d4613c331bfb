#include "platform/files.h"

#include "platform/errors.h"
#include "platform/linux/links.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::string SystemErrorText(int error_number)
{
    char buffer[256];
    return strerror_r(error_number, buffer, sizeof buffer);
}

bool FileExists(std::string const& name)
{
    struct stat st;
    return ::stat(name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

void RemoveOldOutput(std::string const& name)
{
    std::string const target = FollowLinks(name);
    struct stat st;
    if (target.empty() || ::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    if (::unlink(target.c_str()) == 0 || (errno != EPERM && errno != EACCES && errno != EBUSY))
        return;
    // Refused, as for another user's file in a sticky folder: if it may be
    // written, its content goes instead, and no old picture survives.
    int const fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
}

bool SameFile(std::string const& a, std::string const& b)
{
    struct stat sa, sb;
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

SequentialReader::SequentialReader(std::string const& name)
{
    fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        throw EInOutError(SystemErrorText(errno));
}

SequentialReader::~SequentialReader()
{
    if (fd_ >= 0)
        ::close(fd_);
}

uint8_t SequentialReader::Refill()
{
    if (at_end_)
        return 26;
    ssize_t n;
    do
        n = ::read(fd_, buffer_.get(), BufferSize);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        throw EInOutError(SystemErrorText(errno));
    if (n == 0) {
        at_end_ = true;
        return 26;
    }
    filled_ = size_t(n);
    pos_ = 1;
    return buffer_[0];
}

void SequentialReader::Close()
{
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        throw EInOutError(SystemErrorText(errno));
}

}
