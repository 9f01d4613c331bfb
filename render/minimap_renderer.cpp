/*
 * Builds the mini-map by copying one pixel per cell from the terrain's tile, and gets a region's
 * mini-map by cutting it out of the whole one.
 */
#include "render/minimap_renderer.h"

#include "assets/artwork.h"

namespace render {

void DrawMiniMapCell(image::TBitmap& MiniMap, int32_t X, int32_t Y, image::TBitmap const& Bitmap)
{
    MiniMap.CopyRect({ X, Y, X + 1, Y + 1 }, Bitmap, { 0, 0, 1, 1 });
}

image::TBitmap RenderMiniMap(map::Map const& map, assets::Artwork const& artwork)
{
    image::TBitmap colour;
    image::TBitmap minimap;
    minimap.SetSize(map.MapWidth - 1, map.MapHeight - 1);
    minimap.FillRect({ 0, 0, map.MapWidth - 1, map.MapHeight - 1 }, {});
    // Cells are read from index 1 and pixels written from 0: cell (1, 1) lands on pixel (0, 0),
    // and a map 100 wide gives 99 columns.
    for (int32_t y = 1; y <= map.MapHeight - 1; ++y) {
        for (int32_t x = 1; x <= map.MapWidth - 1; ++x) {
            artwork.ilMiniMapTiles.GetBitmap(map.Cells[x][y].Terrain, colour);
            DrawMiniMapCell(minimap, x - 1, y - 1, colour);
        }
    }
    return minimap;
}

image::TBitmap RenderMiniMapOfRegion(map::Map const& map, assets::Artwork const& artwork, Rectangle const& r)
{
    image::TBitmap const minimap = RenderMiniMap(map, artwork);
    image::TBitmap picture;
    // Both ends are included: StartX 3 and EndX 5 give a width of 3.
    int const width = r.EndX - r.StartX + 1, height = r.EndY - r.StartY + 1;
    picture.SetSize(width, height);
    picture.CopyRect({ 0, 0, width, height }, minimap, { r.StartX, r.StartY, r.StartX + width, r.StartY + height });
    return picture;
}

}
