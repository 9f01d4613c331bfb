#pragma once
// A picture's bytes on their way to an output file that appears only whole:
// the encoders write to a sink, the file behind it is named on Commit.
#include "image/byte_sink.h"
#include "platform/atomic_file.h"

#include <string>

namespace render {

class FileSink final : public image::ByteSink {
public:
    // Raises as AtomicFile's constructor.
    explicit FileSink(std::string const& name)
        : file_(name)
    {
    }

    // Both forms go straight to the file, so that several pieces still
    // reach the system in one call and the disk works on them as they come.
    void Write(std::span<uint8_t const> bytes) override { file_.Write(bytes); }
    void Write(std::span<std::span<uint8_t const> const> pieces) override { file_.Write(pieces); }

    // Gives the file its name; destroyed before, the sink leaves nothing.
    void Commit() { file_.Commit(); }

private:
    platform::AtomicFile file_;
};

}
