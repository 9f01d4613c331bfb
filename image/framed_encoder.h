#pragma once
// A picture placed in a frame of another size: padded with a background
// where the frame is larger, cut where it is smaller, band by band.
#include "image/picture_encoder.h"

namespace image {

struct Frame {
    int width = 0, height = 0; // the frame's, which the inner encoder takes
    int left = 0, top = 0;     // the picture's top-left corner in it, negative where cut
    Color background;          // where the picture does not reach
};

// An encoder for a picture_width x picture_height picture that hands inner
// the frame's rows, in inner's order, as the picture's bands come.
std::unique_ptr<PictureEncoder> MakeFramedEncoder(
    int picture_width, int picture_height, Frame const& frame, std::unique_ptr<PictureEncoder> inner);

}
