#include "image/bmp_encoder.h"

#include "image/little_endian.h"

#include <span>

namespace image {

BmpHeaders EncodeBmpHeaders(int width, int height)
{
    uint32_t const row_size = uint32_t(PixelStorage::StrideFor(width));
    uint32_t const pixel_bytes = row_size * uint32_t(height);
    BmpHeaders h {};
    // clang-format off
    h[0] = 'B';                            // signature
    h[1] = 'M';
    StoreU32(h, 2, 54 + pixel_bytes);      // file size
    StoreU16(h, 6, 0);                     // reserved
    StoreU16(h, 8, 0);                     // reserved
    StoreU32(h, 10, 54);                   // offset of the pixel rows
    StoreU32(h, 14, 40);                   // size of the information header
    StoreU32(h, 18, uint32_t(width));      // width
    StoreU32(h, 22, uint32_t(height));     // height, positive: rows run bottom-up
    StoreU16(h, 26, 1);                    // colour planes
    StoreU16(h, 28, 24);                   // bits per pixel
    StoreU32(h, 30, 0);                    // compression: none
    StoreU32(h, 34, pixel_bytes);          // size of the pixel rows
    StoreU32(h, 38, 100);                  // horizontal resolution, pixels per metre
    StoreU32(h, 42, 100);                  // vertical resolution, pixels per metre
    StoreU32(h, 46, 0);                    // colours used
    StoreU32(h, 50, 0);                    // important colours
    // clang-format on
    return h;
}

void SaveBitmapToFile(TBitmap const& bitmap, ByteSink& sink)
{
    // The storage already is the file's pixel area: bottom row first,
    // blue-green-red, rows padded with zeros.
    BmpHeaders const headers = EncodeBmpHeaders(bitmap.Width(), bitmap.Height());
    std::span<uint8_t const> const pieces[] = { headers, bitmap.StoredRows() };
    sink.Write(pieces);
}

}
