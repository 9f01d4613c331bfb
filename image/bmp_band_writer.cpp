#include "image/bmp_band_writer.h"

#include "image/bmp_encoder.h"

#include <algorithm>

namespace image {

void SaveBitmapInBands(ByteSink& sink, int width, int height, int band_height, DrawBand const& draw)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    band_height = std::clamp(band_height, 1, height);

    sink.Write(EncodeBmpHeaders(width, height));
    // One band at a time: drawn, then written while it is still in the
    // processor's cache. A file sink sets the disk to work on what is
    // written meanwhile, so the disk, not the drawing, sets the pace.
    TBitmap band;
    for (int bottom = height; bottom > 0;) {
        int const top = std::max(bottom - band_height, 0);
        if (band.Empty() || band.Height() != bottom - top)
            band.SetSize(width, bottom - top);
        draw(band, top);
        sink.Write(band.StoredRows());
        bottom = top;
    }
}

}
