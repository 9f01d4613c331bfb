#pragma once
// An encoded picture's bytes handed to the caller's write function.
#include "image/byte_sink.h"
#include "tilescribe/tilescribe.h"

namespace library {

class CallbackSink final : public image::ByteSink {
public:
    CallbackSink(tilescribe_write_fn write, void* context)
        : write_(write)
        , context_(context)
    {
    }

    // Fails TILESCRIBE_CANNOT_WRITE, with the function's number as the
    // system code, when the function returns anything but 0.
    void Write(std::span<uint8_t const> bytes) override;
    using image::ByteSink::Write;

private:
    tilescribe_write_fn write_;
    void* context_;
};

}
