#pragma once
// File tests, deletion and sequential reading.
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// True for an existing file that is not a directory.
bool FileExists(std::string const& name);

// Deletes a regular file or a symbolic link (the link itself) of that name;
// leaves devices, pipes, sockets and directories alone. Failures are ignored.
void DeleteRegularFile(std::string const& name);

// True when both names lead to one existing file (same device and inode).
bool SameFile(std::string const& a, std::string const& b);

// Reads a file byte by byte through a buffer. Bytes asked for beyond the end
// read as 26 and are no error. A failed open, read or close raises
// EInOutError with the system's text for the error.
class SequentialReader {
public:
    explicit SequentialReader(std::string const& name);
    ~SequentialReader();
    SequentialReader(SequentialReader const&) = delete;
    SequentialReader& operator=(SequentialReader const&) = delete;

    uint8_t ReadByte()
    {
        if (pos_ < filled_)
            return buffer_[pos_++];
        return Refill();
    }

    void Close();

private:
    uint8_t Refill();

    int fd_ = -1;
    bool at_end_ = false;
    size_t pos_ = 0;
    size_t filled_ = 0;
    uint8_t buffer_[16384];
};

}
