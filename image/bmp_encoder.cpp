#include "image/bmp_encoder.h"

#include "platform/atomic_file.h"

#include <span>

namespace platform {

namespace {

void Put16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void Put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

}

BmpHeaders EncodeBmpHeaders(int width, int height)
{
    uint32_t const row_size = uint32_t(PixelStorage::StrideFor(width));
    uint32_t const pixel_bytes = row_size * uint32_t(height);
    BmpHeaders h {};
    h[0] = 'B';                         // signature
    h[1] = 'M';
    Put32(&h[2], 54 + pixel_bytes);     // file size
    Put16(&h[6], 0);                    // reserved
    Put16(&h[8], 0);                    // reserved
    Put32(&h[10], 54);                  // offset of the pixel rows
    Put32(&h[14], 40);                  // size of the information header
    Put32(&h[18], uint32_t(width));     // width
    Put32(&h[22], uint32_t(height));    // height, positive: rows run bottom-up
    Put16(&h[26], 1);                   // colour planes
    Put16(&h[28], 24);                  // bits per pixel
    Put32(&h[30], 0);                   // compression: none
    Put32(&h[34], pixel_bytes);         // size of the pixel rows
    Put32(&h[38], 100);                 // horizontal resolution, pixels per metre
    Put32(&h[42], 100);                 // vertical resolution, pixels per metre
    Put32(&h[46], 0);                   // colours used
    Put32(&h[50], 0);                   // important colours
    return h;
}

void SaveBitmapToFile(TBitmap const& bitmap, std::string const& name)
{
    // The storage already is the file's pixel area: bottom row first,
    // blue-green-red, rows padded with zeros.
    BmpHeaders const headers = EncodeBmpHeaders(bitmap.Width(), bitmap.Height());
    std::span<uint8_t const> const pieces[] = { headers, bitmap.StoredRows() };
    WriteFileAtomically(name, pieces);
}

}
