#pragma once
// Where an encoder's bytes go: a file being written whole or not at all,
// standard output, memory. Encoders write front to back and never seek, so
// a pipe serves as well as a file.
#include <cstdint>
#include <span>

namespace image {

class ByteSink {
public:
    virtual ~ByteSink() = default;

    // Appends the bytes. Raises the sink's own error when they cannot be
    // taken; the encoder lets it pass.
    virtual void Write(std::span<uint8_t const> bytes) = 0;

    // Appends the pieces in order. A sink that can hand several pieces to
    // the system in one call (writev) does so.
    virtual void Write(std::span<std::span<uint8_t const> const> pieces)
    {
        for (auto piece : pieces)
            Write(piece);
    }
};

}
