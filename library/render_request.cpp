/*
 * Checks a caller's drawing options against a map and turns them into a Drawing that the drawing
 * calls can use without checking again. Resolve runs the steps in order: the options by
 * themselves, then the region, then the picture's size, which is computed from that region, and
 * last the map's cells. Each step ends in Fail at the first thing it refuses, so a Drawing is
 * returned only when all of them pass.
 */
#include "library/render_request.h"

#include "library/error.h"

namespace library {

namespace {

// Pixels along a cell's side in the full picture: a region of 2 x 3 cells is 80 x 120 pixels.
constexpr int CellSize = 40;

void CheckOptions(tilescribe_render_options const& o)
{
    // This comes first because the other fields may be read only if the caller's struct is large
    // enough to hold them. A larger struct is accepted.
    if (o.struct_size < sizeof(tilescribe_render_options))
        Fail(TILESCRIBE_USAGE, "options: struct_size is " + std::to_string(o.struct_size) + ", not " + std::to_string(sizeof(tilescribe_render_options)) + ": set them up with tilescribe_render_options_init");
    // The scale test is written as a negated range so that NaN, for which every comparison is
    // false, is refused as well. 0 means the field is not set.
    if (o.fit < 0 || o.width < 0 || o.height < 0 || !(o.scale >= 0 && o.scale <= 1))
        Fail(TILESCRIBE_USAGE, "options: a thumbnail's fit, width and height are at least 0, and its scale 0 < scale <= 1");
    // Width and height count as one way of giving the size, so both may be set together, while a
    // fit of 200 with a scale of 0.5 counts 2 and is refused.
    int const sizes = (o.fit > 0) + (o.width > 0 || o.height > 0) + (o.scale > 0);
    if (sizes > 1)
        Fail(TILESCRIBE_USAGE, "options: fit, width/height and scale each give the thumbnail's size: set one of them");
    if (o.minimap && sizes > 0)
        Fail(TILESCRIBE_USAGE, "options: the mini-map draws one pixel per cell and takes no fit, width, height or scale");
    if (o.format < TILESCRIBE_FORMAT_BY_NAME || o.format > TILESCRIBE_FORMAT_WEBP)
        Fail(TILESCRIBE_USAGE, "options: unknown format " + std::to_string(int(o.format)));
}

// The region's columns and rows, -1 for the last drawable one, checked and
// worded as tilescribe-render checks and words them.
std::array<int32_t, 4> RegionOf(tilescribe_map const& map, tilescribe_render_options const& o)
{
    std::array<int32_t, 4> r = o.has_region ? std::array<int32_t, 4> { o.start_column, o.start_row, o.end_column, o.end_row } : std::array<int32_t, 4> { 0, 0, -1, -1 };
    // The last column is never drawn, so in a map 10 columns wide -1 becomes column 8. This must
    // happen before the range check, which takes real columns and rows.
    if (r[2] == -1)
        r[2] = map.width - 2;
    if (r[3] == -1)
        r[3] = map.height - 2;
    if (RegionInRange(map, r))
        return r;
    std::string const cells = std::to_string(map.width) + " x " + std::to_string(map.height);
    // A map this small is told apart first, since no region could satisfy the general message
    // below.
    if (map.width < 3 || map.height < 3)
        Fail(TILESCRIBE_OUT_OF_RANGE, map.name + ": a map of " + cells + " cells has no region to draw: it takes 3 columns and 3 rows");
    Fail(TILESCRIBE_OUT_OF_RANGE, map.name + ": region " + std::to_string(r[0]) + "," + std::to_string(r[1]) + "," + std::to_string(r[2]) + "," + std::to_string(r[3]) + " is out of range: a map of " + cells + " cells is drawn from columns 0.." + std::to_string(map.width - 2) + " and rows 0.." + std::to_string(map.height - 2) + ", at least two of each");
}

PictureSize SizeOf(Drawing const& d, tilescribe_render_options const& o)
{
    // Both corners are part of the region, hence the + 1: columns 0 to 8 are 9 columns.
    int const columns = d.region[2] - d.region[0] + 1, rows = d.region[3] - d.region[1] + 1;
    if (d.minimap)
        return { columns, rows };
    PictureSize const full { columns * CellSize, rows * CellSize };
    ThumbnailRequest t;
    t.fit = o.fit;
    t.width = o.width;
    t.height = o.height;
    t.scale = o.scale;
    if (!t.Wanted())
        return full;
    PictureSize const s = RequestedThumbnailSize(t, full.width, full.height);
    // A thumbnail of exactly the full size passes; one that is larger on either side is refused.
    if (s.width > full.width || s.height > full.height)
        Fail(TILESCRIBE_USAGE, "options: a thumbnail of " + std::to_string(s.width) + "x" + std::to_string(s.height) + " is larger than the picture, " + std::to_string(full.width) + "x" + std::to_string(full.height) + "; thumbnails only reduce");
    return s;
}

}

Drawing Resolve(tilescribe_map const* map, tilescribe_render_options const* options)
{
    Require(map, "map");
    Require(options, "options");
    CheckOptions(*options);
    Drawing d;
    d.region = RegionOf(*map, *options);
    d.trees = options->trees != 0;
    d.minimap = options->minimap != 0;
    // SizeOf reads d.region and d.minimap, so both must be set before this call.
    d.size = SizeOf(d, *options);
    CheckCells(*map);
    return d;
}

}
