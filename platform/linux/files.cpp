#include "platform/files.h"

#include "platform/errors.h"
#include "platform/linux/links.h"
#include "platform/temporary_files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::string SystemErrorText(int error_number)
{
    char buffer[256];
    return strerror_r(error_number, buffer, sizeof buffer);
}

FileLookup LookUpFile(std::string const& name)
{
    struct stat st;
    if (::stat(name.c_str(), &st) != 0) {
        int const error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return { FileLookup::Kind::Missing, error };
        return {};
    }
    if (S_ISDIR(st.st_mode))
        return { FileLookup::Kind::Folder, EISDIR };
    return {};
}

bool FileExists(std::string const& name)
{
    return LookUpFile(name).kind == FileLookup::Kind::File;
}

bool RemoveOldOutput(std::string const& name)
{
    std::string const target = FollowLinks(name);
    struct stat st;
    if (target.empty() || ::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return true;
    if (::unlink(target.c_str()) == 0 || errno == ENOENT)
        return true;
    // Refused, as for another user's file in a sticky folder: if it may be
    // written, its content goes instead, and no old picture survives.
    int const fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool SameIdentity(std::string const& a, std::string const& b)
{
    struct stat sa, sb;
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool IsPipe(std::string const& name)
{
    struct stat st;
    return ::stat(name.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

int64_t RegularFileSize(std::string const& name)
{
    struct stat st;
    if (::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return int64_t(st.st_size);
}

struct SequentialReader::Source {
    int fd = -1;
    ~Source()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

SequentialReader::SequentialReader(std::string const& name)
    : source_(std::make_unique<Source>())
    , name_(name)
{
    // A device (a terminal, a serial port) is no map, and opening one can
    // wait for a carrier or take the terminal's input: it is refused before
    // it is opened, and what is opened is opened without waiting and looked
    // at again, should a device have taken the name meanwhile. A pipe is opened as any reader opens
    // one, waiting for its writer.
    struct stat st;
    bool const known = ::stat(name.c_str(), &st) == 0;
    if (known && (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)))
        Raise("open", "it is a device, not a file");
    bool const pipe = known && S_ISFIFO(st.st_mode);
    int const fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | (pipe ? 0 : O_NONBLOCK));
    if (fd < 0)
        Raise("open", errno);
    source_->fd = fd;
    if (::fstat(fd, &st) != 0)
        Raise("open", errno);
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        Raise("open", "it is a device, not a file");
    if (!pipe)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (S_ISREG(st.st_mode))
        RememberRead({ uint64_t(st.st_dev), uint64_t(st.st_ino), uint64_t(st.st_size) });
}

// A copy of the descriptor, so that closing the reader leaves the process's
// standard input open.
SequentialReader::SequentialReader(StandardInputTag)
    : source_(std::make_unique<Source>())
    , name_("standard input")
{
    source_->fd = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
    if (source_->fd < 0)
        Raise("open", errno);
}

SequentialReader::SequentialReader(std::string const& name, std::span<uint8_t const> bytes)
    : name_(name)
{
    Hold(bytes);
}

SequentialReader::~SequentialReader() = default;

size_t SequentialReader::ReadSome()
{
    for (;;) {
        ssize_t const n = ::read(source_->fd, buffer_.get(), BufferSize);
        if (n >= 0)
            return size_t(n);
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // Standard input left non-blocking by whoever started the
            // run: wait for the writer, as a blocking read would.
            pollfd ready = { source_->fd, POLLIN, 0 };
            ::poll(&ready, 1, -1);
        } else if (errno != EINTR) {
            Raise("read", errno);
        }
    }
}

void SequentialReader::Close()
{
    if (!source_)
        return;
    int const fd = source_->fd;
    source_->fd = -1;
    if (::close(fd) != 0)
        Raise("read", errno);
}

}
