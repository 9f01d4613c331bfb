/*
 * Compares files by their bytes: one function checks how a file begins, the other whether two
 * names lead to the same file or to equal contents. Both ask for the size first and open a reader
 * only where it allows a match, and an Exception while reading counts as no match.
 */
#include "platform/errors.h"
#include "platform/files.h"

namespace platform {

namespace {

// Only regular files of one size are read, so that no pipe is drained and
// no device is opened.
bool SameBytes(std::string const& a, std::string const& b)
{
    int64_t const size = RegularFileSize(a);
    // Two names that both give a negative size must not pass as equal, so the sign is tested
    // first.
    if (size < 0 || RegularFileSize(b) != size)
        return false;
    try {
        SequentialReader first(a);
        SequentialReader second(b);
        for (int64_t i = 0; i < size; ++i) {
            if (first.ReadByte() != second.ReadByte())
                return false;
        }
        return true;
    } catch (Exception const&) {
        return false;
    }
}

}

bool RegularFileStartsWith(std::string const& name, std::span<uint8_t const> bytes)
{
    int64_t const size = RegularFileSize(name);
    if (size < 0 || uint64_t(size) < bytes.size())
        return false;
    try {
        SequentialReader file(name);
        for (uint8_t const byte : bytes) {
            if (file.ReadByte() != byte)
                return false;
        }
        return true;
    } catch (Exception const&) {
        return false;
    }
}

bool SameFile(std::string const& a, std::string const& b)
{
    // Identity comes first: one file under two names is then not read at all.
    return SameIdentity(a, b) || SameBytes(a, b);
}

}
