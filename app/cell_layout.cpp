#include "app/cell_layout.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

PictureSize Box(ThumbnailRequest const& t)
{
    return t.box_width > 0 ? PictureSize { t.box_width, t.box_height } : PictureSize { t.fit, t.fit };
}

// The smallest size at the picture's aspect that covers the box.
PictureSize Covering(PictureSize box, int full_width, int full_height)
{
    double const factor = std::max(double(box.width) / full_width, double(box.height) / full_height);
    PictureSize const s { std::max(box.width, int(std::lround(full_width * factor))),
        std::max(box.height, int(std::lround(full_height * factor))) };
    if (s.width > full_width || s.height > full_height)
        throw UsageError("--crop: the picture, " + std::to_string(full_width) + "x" + std::to_string(full_height)
            + ", cannot cover the box, " + std::to_string(box.width) + "x" + std::to_string(box.height)
            + "; thumbnails only reduce: give --pad or a smaller box");
    return s;
}

}

CellLayout CellLayoutOf(RenderOptions const& o, int full_width, int full_height)
{
    CellLayout l;
    if (o.crop) {
        l.cell = Box(o.thumbnail);
        l.drawn = Covering(l.cell, full_width, full_height);
    } else {
        l.drawn = o.thumbnail.Wanted() ? ThumbnailSize(o.thumbnail, full_width, full_height) : PictureSize { full_width, full_height };
        l.cell = o.pad ? Box(o.thumbnail) : l.drawn;
    }
    // Centred; an odd pixel padded or cut goes to the right and the bottom
    // (the division rounds towards 0 either way).
    l.left = (l.cell.width - l.drawn.width) / 2;
    l.top = (l.cell.height - l.drawn.height) / 2;
    return l;
}
