#include "render/region_description.h"

#include "assets/artwork.h"
#include "image/bitmap.h"

#include <algorithm>
#include <string>

namespace render {

namespace {

constexpr int CellSize = 40;

// About this many bytes are drawn and written at a time: enough to keep the
// number of writes small, little enough that the band stays in the
// processor's cache from drawing to writing.
constexpr size_t BandBytes = size_t(512) << 10;

int32_t BandHeightFor(int32_t width, int32_t height)
{
    size_t const row = image::PixelStorage::StrideFor(width);
    return int32_t(std::clamp<size_t>(BandBytes / row, 1, size_t(height)));
}

std::string Described(Rectangle const& r, int32_t map_width, int32_t map_height)
{
    return "Region " + std::to_string(r.StartX) + "," + std::to_string(r.StartY) + "," + std::to_string(r.EndX) + ","
        + std::to_string(r.EndY) + " is out of range of a map of " + std::to_string(map_width) + " x "
        + std::to_string(map_height) + " cells";
}

}

RegionOutOfRange::RegionOutOfRange(Rectangle const& cells, int32_t map_width, int32_t map_height)
    : Exception(Described(cells, map_width, map_height))
    , cells(cells)
    , map_width(map_width)
    , map_height(map_height)
{
}

bool RegionInRange(map::Map const& map, Rectangle const& r)
{
    return r.StartX >= 0 && r.StartY >= 0 && r.StartX < r.EndX && r.StartY < r.EndY && r.EndX < map.MapWidth - 1
        && r.EndY < map.MapHeight - 1;
}

RegionPicture DescribeRegion(map::Map const& map, assets::Artwork const& artwork, Rectangle const& cells, bool trees)
{
    if (!RegionInRange(map, cells))
        throw RegionOutOfRange(cells, map.MapWidth, map.MapHeight);

    RegionPicture picture;
    picture.Cells = cells;
    picture.ShowTrees = trees;
    picture.Width = (cells.EndX - cells.StartX + 1) * CellSize;
    picture.Height = (cells.EndY - cells.StartY + 1) * CellSize;
    picture.BandHeight = BandHeightFor(picture.Width, picture.Height);
    if (!trees)
        return picture;

    // A band must also draw the sprites of cells above and below it that
    // reach into it: find how far the rectangle's sprites reach.
    bool present[256] = {};
    for (int32_t y = cells.StartY + 1; y <= cells.EndY + 1; ++y)
        for (int32_t x = cells.StartX + 1; x <= cells.EndX + 1; ++x)
            present[map.Cells[x][y].ObjectId] = true;
    for (int id = 0; id < 255; ++id) {
        if (!present[id])
            continue;
        TObjectSprite const& e = map.ObjectSprites[id];
        image::TBitmap const& sprite = artwork.ilTrees.Entry(e.ImageIndex);
        picture.SpriteReachUp = std::max(picture.SpriteReachUp, -e.OffsetY);
        picture.SpriteReachDown = std::max(picture.SpriteReachDown, e.OffsetY + sprite.Height() - CellSize);
    }
    return picture;
}

}
