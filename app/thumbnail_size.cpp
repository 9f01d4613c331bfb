/*
 * Works out a thumbnail's size and raises UsageError if either side is larger than the picture's.
 */
#include "app/thumbnail_size.h"

#include <string>

PictureSize ThumbnailSize(ThumbnailRequest const& t, int full_width, int full_height)
{
    PictureSize const s = RequestedThumbnailSize(t, full_width, full_height);
    // Equal sides pass: a 640x480 request for a 640x480 picture is accepted.
    if (s.width > full_width || s.height > full_height)
        throw UsageError("--size: " + std::to_string(s.width) + "x" + std::to_string(s.height) + " is larger than the picture, "
            + std::to_string(full_width) + "x" + std::to_string(full_height) + "; thumbnails only reduce");
    return s;
}
