#include "assets/artwork.h"
#include "map/map_data.h"

void TMapData::DrawMiniMapCell(int32_t X, int32_t Y, image::TBitmap const& Bitmap)
{
    MiniMapBitmap->CopyRect({ X, Y, X + 1, Y + 1 }, Bitmap, { 0, 0, 1, 1 });
}

void TMapData::RenderMiniMap()
{
    image::TBitmap colour;
    MiniMapBitmap = std::make_unique<image::TBitmap>();
    MiniMapBitmap->SetSize(MapWidth - 1, MapHeight - 1);
    MiniMapBitmap->FillRect({ 0, 0, MapWidth - 1, MapHeight - 1 }, {});
    for (int32_t y = 1; y <= MapHeight - 1; ++y) {
        for (int32_t x = 1; x <= MapWidth - 1; ++x) {
            Artwork->ilMiniMapTiles.GetBitmap(Cells[x][y].Terrain, colour);
            DrawMiniMapCell(x - 1, y - 1, colour);
        }
    }
}
