#pragma once
// Writing a BMP picture that is drawn band by band as it is written, so that
// only one band is ever held in memory, whatever the picture's size.
#include "image/bitmap.h"
#include "image/byte_sink.h"
#include "image/picture_encoder.h"

namespace image {

// Writes a width x height picture as a BMP file to the sink. The bands are
// drawn bottom band first, the order in which the file stores its rows,
// each band_height rows high (the top one may be lower), and each is written
// as soon as it is drawn. Raises what the sink raises.
void SaveBitmapInBands(ByteSink& sink, int width, int height, int band_height, DrawBand const& draw);

}
