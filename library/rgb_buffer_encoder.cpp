#include "library/rgb_buffer_encoder.h"

namespace library {

// The bitmap holds its pixels blue first, as a BMP file does.
void RgbBufferEncoder::Band(image::TBitmap const& band)
{
    for (int y = 0; y < band.Height(); ++y, ++next_row_) {
        uint8_t const* from = band.Row(y);
        uint8_t* to = pixels_ + ptrdiff_t(next_row_) * stride_;
        for (int x = 0; x < band.Width(); ++x, from += 3, to += 3) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    }
}

}
