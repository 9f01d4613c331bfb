#include "render/region_band.h"

#include "assets/artwork.h"
#include "render/draw_sprite.h"

#include <algorithm>

namespace render {

namespace {

constexpr int CellSize = 40;

}

void DrawTile(image::TBitmap& Band, int32_t Top, int32_t X, int32_t Y, image::TBitmap const& Tile)
{
    Band.CopyRect({ X, Y - Top, X + CellSize, Y - Top + CellSize }, Tile, { 0, 0, CellSize, CellSize });
}

void DrawRegionBand(map::Map const& map, assets::Artwork const& artwork, RegionPicture const& p, image::TBitmap& Band, int32_t Top)
{
    Rectangle const& r = p.Cells;
    int32_t const bottom = Top + Band.Height();
    int32_t const rows = r.EndY - r.StartY + 1;

    // Tile pass: the cell rows the band crosses. Tiles cover every pixel,
    // so nothing needs clearing first.
    for (int32_t y = r.StartY + 1 + Top / CellSize; y <= r.StartY + 1 + (bottom - 1) / CellSize; ++y) {
        for (int32_t x = r.StartX + 1; x <= r.EndX + 1; ++x) {
            // Entries are drawn straight from the lists: sharing their pixels
            // for every cell costs more than the copy.
            TMapCell const& cell = map.Cells[x][y];
            DrawTile(Band, Top, (x - r.StartX) * CellSize - CellSize, (y - r.StartY) * CellSize - CellSize,
                artwork.TileSet(cell.Rotation).Entry(cell.Terrain));
        }
    }

    if (!p.ShowTrees)
        return;

    // Overlay pass: every cell whose sprite may reach into the band, row by
    // row, left to right, as over the whole picture, so that a sprite drawn
    // later lies over earlier ones here too. Drawing clips to the band.
    int32_t const first = Top - p.SpriteReachDown > 0 ? (Top - p.SpriteReachDown) / CellSize : 0;
    int32_t const last = std::min(rows - 1, (bottom + p.SpriteReachUp - 1) / CellSize);
    for (int32_t y = r.StartY + 1 + first; y <= r.StartY + 1 + last; ++y) {
        for (int32_t x = r.StartX + 1; x <= r.EndX + 1; ++x) {
            int32_t const id = map.Cells[x][y].ObjectId;
            if (id == 255)
                continue;
            TObjectSprite const& e = map.ObjectSprites[id];
            DrawSprite(artwork.ilTrees.Entry(e.ImageIndex), Band, (x - r.StartX) * CellSize - CellSize + e.OffsetX,
                (y - r.StartY) * CellSize - CellSize + e.OffsetY - Top, 0);
        }
    }
}

}
