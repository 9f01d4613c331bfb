#include "image/bmp_band_writer.h"

#include "image/bmp_encoder.h"
#include "platform/atomic_file.h"

#include <algorithm>

namespace platform {

void SaveBitmapInBands(std::string const& name, int width, int height, int band_height, DrawBand const& draw)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    band_height = std::clamp(band_height, 1, height);

    AtomicFile file(name);
    file.Write(EncodeBmpHeaders(width, height));
    // One band at a time: drawn, then written while it is still in the
    // processor's cache. The disk works on what is written meanwhile (see
    // AtomicFile::Write), so it, not the drawing, sets the pace.
    TBitmap band;
    for (int bottom = height; bottom > 0;) {
        int const top = std::max(bottom - band_height, 0);
        if (band.Empty() || band.Height() != bottom - top)
            band.SetSize(width, bottom - top);
        draw(band, top);
        file.Write(band.StoredRows());
        bottom = top;
    }
    file.Commit();
}

}
