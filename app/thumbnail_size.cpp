#include "app/thumbnail_size.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

int Scaled(int side, double factor)
{
    return std::max(1, int(std::lround(side * factor)));
}

}

PictureSize ThumbnailSize(ThumbnailRequest const& t, int full_width, int full_height)
{
    PictureSize s;
    if (t.fit > 0) {
        double const factor = std::min(1.0, double(t.fit) / std::max(full_width, full_height));
        s = { Scaled(full_width, factor), Scaled(full_height, factor) };
    } else if (t.box_width > 0) {
        // Inside the box, the aspect kept; never enlarged, as --fit N.
        double const factor = std::min({ 1.0, double(t.box_width) / full_width, double(t.box_height) / full_height });
        s = { std::min(t.box_width, Scaled(full_width, factor)), std::min(t.box_height, Scaled(full_height, factor)) };
    } else if (t.scale > 0) {
        s = { Scaled(full_width, t.scale), Scaled(full_height, t.scale) };
    } else {
        s.width = t.width > 0 ? t.width : Scaled(full_width, double(t.height) / full_height);
        s.height = t.height > 0 ? t.height : Scaled(full_height, double(t.width) / full_width);
    }
    if (s.width > full_width || s.height > full_height)
        throw UsageError("--size: " + std::to_string(s.width) + "x" + std::to_string(s.height) + " is larger than the picture, "
            + std::to_string(full_width) + "x" + std::to_string(full_height) + "; thumbnails only reduce");
    return s;
}
