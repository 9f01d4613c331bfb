#pragma once
// The size a thumbnail request gives a picture: the one rule that
// tilescribe-render and the C library share.
#include <cstdint>

// How a thumbnail's size is asked for; at most one of these is given.
struct ThumbnailRequest {
    int32_t fit = 0;                       // the longer side in pixels
    int32_t box_width = 0, box_height = 0; // inside a box of W x H pixels
    int32_t width = 0, height = 0;         // either side may be left out (0)
    double scale = 0;                      // 0 < scale <= 1

    bool Wanted() const { return fit > 0 || box_width > 0 || width > 0 || height > 0 || scale > 0; }
};

struct PictureSize {
    int width = 0, height = 0;
};

// Sides left out keep the picture's aspect; a fit never enlarges. The size
// may come out larger than the picture, which the callers refuse in their
// own words: the artwork is made for reducing only.
PictureSize RequestedThumbnailSize(ThumbnailRequest const& request, int full_width, int full_height);
