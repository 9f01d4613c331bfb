#pragma once
// A picture "encoded" into the caller's buffer: rows top first, three bytes
// a pixel in the order red, green, blue, each row stride bytes after the last.
#include "image/picture_encoder.h"

#include <cstddef>
#include <cstdint>

namespace library {

class RgbBufferEncoder final : public image::PictureEncoder {
public:
    RgbBufferEncoder(uint8_t* pixels, ptrdiff_t stride)
        : pixels_(pixels)
        , stride_(stride)
    {
    }

    bool BottomUp() const override { return false; }
    void Band(image::TBitmap const& band) override;
    void Finish() override { }

private:
    uint8_t* pixels_;
    ptrdiff_t stride_;
    int next_row_ = 0;
};

}
