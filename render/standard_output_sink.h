#pragma once
// A picture's bytes on their way to standard output: streamed as they come,
// never synced.
#include "image/byte_sink.h"
#include "platform/standard_output.h"

namespace render {

class StandardOutputSink final : public image::ByteSink {
public:
    // Raises EFCreateError when standard output cannot take the bytes.
    void Write(std::span<uint8_t const> bytes) override { platform::WriteStandardOutput(bytes); }
};

}
