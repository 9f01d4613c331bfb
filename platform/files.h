#pragma once
// File tests, deletion and sequential reading.
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// True for an existing file that is not a directory.
bool FileExists(std::string const& name);

// Removes an earlier output, so that a failed run leaves none: the regular
// file the name leads to, through symbolic links, which stay. One that may be
// written but not removed (another user's file in a sticky folder) is cut to
// length 0 instead. Folders, devices, pipes and sockets, and links to them,
// are left alone, and so is a file marked read-only on Windows. Failures are
// ignored.
void RemoveOldOutput(std::string const& name);

// True when both names lead to one existing file (same device and inode),
// through any symbolic links.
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
    static constexpr size_t BufferSize = 16384;
    // On the heap: the program must run with a small stack.
    std::unique_ptr<uint8_t[]> buffer_ = std::make_unique_for_overwrite<uint8_t[]>(BufferSize);
};

}
