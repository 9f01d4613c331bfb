#pragma once
// File tests, deletion and sequential reading.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

// True for an existing file that is not a directory, and for a name that the
// system cannot look up for another reason than its absence (too long, links
// that loop, a folder that may not be searched): opening it then tells why.
bool FileExists(std::string const& name);

// What FileExists judges, with the system's code where it finds no file.
struct FileLookup {
    enum class Kind {
        File,    // a file to open, or a name that opening will tell more of
        Missing, // no such name, or no folder on its path
        Folder,
    };
    Kind kind = Kind::File;
    // ENOENT or ENOTDIR for a missing name, EISDIR for a folder; on Windows
    // the code GetLastError gave, ERROR_DIRECTORY for a folder. 0 for a file.
    int error_number = 0;
};

FileLookup LookUpFile(std::string const& name);

// Removes an earlier output, so that a failed run leaves none: the regular
// file the name leads to, through symbolic links, which stay. One that may be
// written but not removed (another user's file in a sticky folder) is cut to
// length 0 instead. Folders, devices, pipes and sockets, and links to them,
// are left alone, and so is a file marked read-only on Windows. False when
// an old picture is still there: a regular file that could be neither
// removed nor cut (a folder the user may not write, a read-only mount, an
// immutable file, a read-only file on Windows).
bool RemoveOldOutput(std::string const& name);

// True when both names lead to one existing file, through any symbolic
// links: the system gives both one identity, or both are regular files of
// one size with the same bytes. The second test finds one file reached under
// two names that the system tells apart (an overlay mount's merged and upper
// folders, a FUSE mirror, a file system that ignores case), where deleting or
// replacing one would destroy the other; a copy counts as the same file too.
bool SameFile(std::string const& a, std::string const& b);

// The first test of SameFile: the identity the system gives each (device
// and inode, volume and file index).
bool SameIdentity(std::string const& a, std::string const& b);

// The size of the regular file the name leads to, or -1 for anything else.
int64_t RegularFileSize(std::string const& name);

// True for a name that leads to a pipe or a FIFO (a process substitution's
// /dev/fd/N among them), judged without opening it: what it holds can be
// read only once, and its size is never known before.
bool IsPipe(std::string const& name);

// True when the name leads to a regular file that begins with these bytes.
bool RegularFileStartsWith(std::string const& name, std::span<uint8_t const> bytes);

// Reads a file byte by byte through a buffer. Bytes asked for beyond the end
// read as 26 and are no error. A pipe is read as a stream, and waits for its
// writer as any reader waits. A device is refused before it is opened for
// reading. A failed open, read or close raises EInOutError "Unable to open
// file "NAME": <cause>" (or read). Regular files are remembered as read by
// this run (temporary_files.h).
class SequentialReader {
public:
    explicit SequentialReader(std::string const& name);
    // The process's standard input, read as a stream and named "standard
    // input" in messages; it stays open after Close.
    struct StandardInputTag { };
    explicit SequentialReader(StandardInputTag);
    // Bytes already read, so that a stream read once can be read again from
    // memory; nothing is opened, and the name is only for messages.
    SequentialReader(std::string const& name, std::span<uint8_t const> bytes);
    ~SequentialReader();
    SequentialReader(SequentialReader const&) = delete;
    SequentialReader& operator=(SequentialReader const&) = delete;

    uint8_t ReadByte()
    {
        if (pos_ < filled_)
            return buffer_[pos_++];
        return Refill();
    }

    // The next count bytes, consumed, where the buffer holds them all; null
    // where it does not, and nothing is consumed: then read them byte by
    // byte. Valid until the next read.
    uint8_t const* Take(size_t count)
    {
        if (filled_ - pos_ < count)
            return nullptr;
        uint8_t const* at = buffer_.get() + pos_;
        pos_ += count;
        return at;
    }

    // The bytes from here to the end, but no more than limit + 1 of them:
    // a caller bounding what it takes learns that there was more without
    // reading it all.
    std::vector<uint8_t> ReadRest(size_t limit);

    void Close();

private:
    // Makes the bytes the whole content, as if read to the end.
    void Hold(std::span<uint8_t const> bytes);
    uint8_t Refill();
    // Fills the buffer from the file; 0 at its end. Each system's own.
    size_t ReadSome();
    // Raises "Unable to <verb> file "NAME": <cause>", carrying the
    // system's code where there is one.
    [[noreturn]] void Raise(char const* verb, std::string const& cause, int error_number = 0) const;
    // The same with the system's text for its code.
    [[noreturn]] void Raise(char const* verb, int error_number) const;

    // Each system's own: the open file.
    struct Source;
    std::unique_ptr<Source> source_;
    std::string name_; // as given, for messages
    bool at_end_ = false;
    size_t pos_ = 0;
    size_t filled_ = 0;
    static constexpr size_t BufferSize = 16384;
    // On the heap: the program must run with a small stack.
    std::unique_ptr<uint8_t[]> buffer_ = std::make_unique_for_overwrite<uint8_t[]>(BufferSize);
};

}
