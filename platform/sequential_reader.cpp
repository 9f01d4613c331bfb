/*
 * Hands out a file's bytes in order from a buffer: those between pos_ and filled_ are still
 * waiting, and at_end_ means that ReadSome is not to be called again. Refill fetches the next load
 * and gives its first byte, ReadRest gathers what is left, and Hold puts bytes from memory in the
 * buffer instead.
 */
#include "platform/files.h"

#include "platform/errors.h"

#include <algorithm>
#include <cstring>

namespace platform {

uint8_t SequentialReader::Refill()
{
    if (at_end_)
        return 26;
    pos_ = 0;
    filled_ = ReadSome();
    if (filled_ == 0) {
        // Nothing is buffered from here on: pos_ must not pass filled_.
        at_end_ = true;
        return 26;
    }
    pos_ = 1;
    return buffer_[0];
}

std::vector<uint8_t> SequentialReader::ReadRest(size_t limit)
{
    std::vector<uint8_t> bytes;
    while (bytes.size() <= limit) {
        if (pos_ == filled_) {
            if (at_end_)
                break;
            pos_ = 0;
            filled_ = ReadSome();
            at_end_ = filled_ == 0;
            continue;
        }
        // One byte beyond the limit is let through: with a limit of 10, a longer file gives 11
        // bytes, which tells it from one of exactly 10.
        size_t const count = std::min(filled_ - pos_, limit + 1 - bytes.size());
        bytes.insert(bytes.end(), buffer_.get() + pos_, buffer_.get() + pos_ + count);
        pos_ += count;
    }
    return bytes;
}

void SequentialReader::Hold(std::span<uint8_t const> bytes)
{
    buffer_ = std::make_unique_for_overwrite<uint8_t[]>(std::max<size_t>(bytes.size(), 1));
    if (!bytes.empty())
        std::memcpy(buffer_.get(), bytes.data(), bytes.size());
    pos_ = 0;
    filled_ = bytes.size();
    // With the end already marked, Refill and ReadRest stop after the held bytes.
    at_end_ = true;
}

void SequentialReader::Raise(char const* verb, std::string const& cause, int error_number) const
{
    throw EInOutError(std::string("Unable to ") + verb + " file \"" + name_ + "\": " + cause, error_number);
}

void SequentialReader::Raise(char const* verb, int error_number) const
{
    Raise(verb, SystemErrorText(error_number), error_number);
}

}
