#include "app/status_window.h"
#include "map/map_data.h"
#include "platform/application.h"
#include "platform/dialogs.h"

namespace {

constexpr int CellSize = 40;
constexpr platform::Color Black {};

platform::TImageList const& TileSet(int32_t rotation)
{
    switch (rotation) {
    case 0:
        return frmTilescribe->ilTiles0;
    case 1:
        return frmTilescribe->ilTiles1;
    case 2:
        return frmTilescribe->ilTiles2;
    default:
        return frmTilescribe->ilTiles3;
    }
}

// Trees are drawn when the switch is "Y" in either case, and nothing else.
bool TreesWanted(std::string const& show_trees)
{
    return show_trees == "Y" || show_trees == "y";
}

}

void TMapData::DrawTile(int32_t X, int32_t Y, platform::TBitmap const& Tile)
{
    RegionBitmap->CopyRect({ X, Y, X + CellSize, Y + CellSize }, Tile, { 0, 0, CellSize, CellSize });
}

void TMapData::RenderRegion(int32_t StartX, int32_t StartY, int32_t EndX, int32_t EndY, std::string const& ShowTrees)
{
    // The map's last column and last row are never drawn, and a rectangle
    // spans at least two columns and two rows.
    bool const in_range = StartX >= 0 && StartY >= 0 && StartX < EndX && StartY < EndY
        && EndX < MapWidth - 1 && EndY < MapHeight - 1;
    if (!in_range) {
        platform::ShowErrorMessage(std::string("Error: X Y paramiters are out of range. ") + Usage);
        platform::Application.Terminate();
        return;
    }

    platform::TBitmap tile;
    RegionBitmap = std::make_unique<platform::TBitmap>();
    platform::TBitmap sprite;
    int const width = (EndX - StartX + 1) * CellSize;
    int const height = (EndY - StartY + 1) * CellSize;
    RegionBitmap->SetSize(width, height);
    RegionBitmap->FillRect({ 0, 0, width, height }, Black);

    for (int32_t y = StartY + 1; y <= EndY + 1; ++y) {
        for (int32_t x = StartX + 1; x <= EndX + 1; ++x) {
            TMapCell const& cell = Cells[x][y];
            TileSet(cell.Rotation).GetBitmap(cell.Terrain, tile);
            DrawTile((x - StartX) * CellSize - CellSize, (y - StartY) * CellSize - CellSize, tile);
        }
    }

    if (!TreesWanted(ShowTrees))
        return;

    // Row by row, left to right: a sprite drawn later lies over earlier ones.
    for (int32_t y = StartY + 1; y <= EndY + 1; ++y) {
        for (int32_t x = StartX + 1; x <= EndX + 1; ++x) {
            int32_t const id = Cells[x][y].ObjectId;
            if (id == 255)
                continue;
            TObjectSprite const& e = ObjectSprites[id];
            frmTilescribe->ilTrees.GetBitmap(e.ImageIndex, sprite);
            DrawSprite(sprite, *RegionBitmap, (x - StartX) * CellSize - CellSize + e.OffsetX,
                (y - StartY) * CellSize - CellSize + e.OffsetY, 0);
        }
    }
}

// Every sprite goes through its own mask: opaque pure-black pixels (the
// shadows) show on every sprite alike, and no colour is taken as transparent
// by its value.
void DrawSprite(platform::TBitmap& Sprite, platform::TBitmap& Target, int32_t X, int32_t Y, uint32_t)
{
    Target.Draw(X, Y, Sprite);
}
