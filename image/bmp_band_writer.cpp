#include "image/bmp_band_writer.h"

#include <algorithm>

namespace image {

void SaveBitmapInBands(ByteSink& sink, int width, int height, int band_height, DrawBand const& draw)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    // A file sink sets the disk to work on what is written while the next
    // band is drawn, so the disk, not the drawing, sets the pace.
    EncodeInBands(width, height, band_height, *MakeBmpEncoder(width, height, sink), draw);
}

}
