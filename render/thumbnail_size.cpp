/*
 * Turns a thumbnail request into pixel sizes: the first positive choice among fit, box and scale
 * decides, and explicit sides come last.
 */
#include "render/thumbnail_size.h"

#include <algorithm>
#include <cmath>

namespace {

int Scaled(int side, double factor)
{
    // A thin side never vanishes: 2 pixels at factor 0.1 make 0.2, which rounds to 0 and is raised
    // to 1.
    return std::max(1, int(std::lround(side * factor)));
}

}

PictureSize RequestedThumbnailSize(ThumbnailRequest const& t, int full_width, int full_height)
{
    if (t.fit > 0) {
        double const factor = std::min(1.0, double(t.fit) / std::max(full_width, full_height));
        return { Scaled(full_width, factor), Scaled(full_height, factor) };
    }
    if (t.box_width > 0) {
        // Inside the box, the aspect kept; never enlarged, as a fit.
        double const factor = std::min({ 1.0, double(t.box_width) / full_width, double(t.box_height) / full_height });
        return { std::min(t.box_width, Scaled(full_width, factor)), std::min(t.box_height, Scaled(full_height, factor)) };
    }
    if (t.scale > 0)
        return { Scaled(full_width, t.scale), Scaled(full_height, t.scale) };
    // Width 400 alone on a 4000 x 2000 picture gives height 200; two given sides are taken
    // unchanged.
    return { t.width > 0 ? t.width : Scaled(full_width, double(t.height) / full_height),
        t.height > 0 ? t.height : Scaled(full_height, double(t.width) / full_width) };
}
