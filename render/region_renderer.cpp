#include "assets/artwork.h"
#include "map/map_data.h"
#include "map/usage.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "render/draw_sprite.h"

#include <algorithm>

namespace {

constexpr int CellSize = 40;

// About this many bytes are drawn and written at a time: enough to keep the
// number of writes small, little enough that the band stays in the
// processor's cache from drawing to writing.
constexpr size_t BandBytes = size_t(512) << 10;

// Trees are drawn when the switch is "Y" in either case, and nothing else.
bool TreesWanted(std::string const& show_trees)
{
    return show_trees == "Y" || show_trees == "y";
}

int32_t BandHeightFor(int32_t width, int32_t height)
{
    size_t const row = image::PixelStorage::StrideFor(width);
    return int32_t(std::clamp<size_t>(BandBytes / row, 1, size_t(height)));
}

}

void TMapData::DrawTile(image::TBitmap& Band, int32_t Top, int32_t X, int32_t Y, image::TBitmap const& Tile)
{
    Band.CopyRect({ X, Y - Top, X + CellSize, Y - Top + CellSize }, Tile, { 0, 0, CellSize, CellSize });
}

bool TMapData::RegionInRange(int32_t StartX, int32_t StartY, int32_t EndX, int32_t EndY) const
{
    return StartX >= 0 && StartY >= 0 && StartX < EndX && StartY < EndY && EndX < MapWidth - 1 && EndY < MapHeight - 1;
}

void TMapData::RenderRegion(int32_t StartX, int32_t StartY, int32_t EndX, int32_t EndY, std::string const& ShowTrees)
{
    if (!RegionInRange(StartX, StartY, EndX, EndY)) {
        platform::ShowErrorMessage(std::string("Error: X Y paramiters are out of range. ") + Usage);
        platform::Application.Terminate();
        return;
    }

    auto picture = std::make_unique<TRegionPicture>();
    picture->StartX = StartX;
    picture->StartY = StartY;
    picture->EndX = EndX;
    picture->EndY = EndY;
    picture->ShowTrees = TreesWanted(ShowTrees);
    picture->Width = (EndX - StartX + 1) * CellSize;
    picture->Height = (EndY - StartY + 1) * CellSize;
    picture->BandHeight = BandHeightFor(picture->Width, picture->Height);

    // A band must also draw the sprites of cells above and below it that
    // reach into it: find how far the rectangle's sprites reach.
    if (picture->ShowTrees) {
        bool present[256] = {};
        for (int32_t y = StartY + 1; y <= EndY + 1; ++y)
            for (int32_t x = StartX + 1; x <= EndX + 1; ++x)
                present[Cells[x][y].ObjectId] = true;
        for (int id = 0; id < 255; ++id) {
            if (!present[id])
                continue;
            TObjectSprite const& e = ObjectSprites[id];
            image::TBitmap const& sprite = Artwork->ilTrees.Entry(e.ImageIndex);
            picture->SpriteReachUp = std::max(picture->SpriteReachUp, -e.OffsetY);
            picture->SpriteReachDown = std::max(picture->SpriteReachDown, e.OffsetY + sprite.Height() - CellSize);
        }
    }
    RegionBitmap = std::move(picture);
}

void TMapData::DrawRegionBand(image::TBitmap& Band, int32_t Top)
{
    TRegionPicture const& p = *RegionBitmap;
    int32_t const bottom = Top + Band.Height();
    int32_t const rows = p.EndY - p.StartY + 1;

    // Tile pass: the cell rows the band crosses. Tiles cover every pixel,
    // so nothing needs clearing first.
    for (int32_t y = p.StartY + 1 + Top / CellSize; y <= p.StartY + 1 + (bottom - 1) / CellSize; ++y) {
        for (int32_t x = p.StartX + 1; x <= p.EndX + 1; ++x) {
            // Entries are drawn straight from the lists: sharing their pixels
            // for every cell costs more than the copy.
            TMapCell const& cell = Cells[x][y];
            DrawTile(Band, Top, (x - p.StartX) * CellSize - CellSize, (y - p.StartY) * CellSize - CellSize,
                Artwork->TileSet(cell.Rotation).Entry(cell.Terrain));
        }
    }

    if (!p.ShowTrees)
        return;

    // Overlay pass: every cell whose sprite may reach into the band, row by
    // row, left to right, as over the whole picture, so that a sprite drawn
    // later lies over earlier ones here too. Drawing clips to the band.
    int32_t const first = Top - p.SpriteReachDown > 0 ? (Top - p.SpriteReachDown) / CellSize : 0;
    int32_t const last = std::min(rows - 1, (bottom + p.SpriteReachUp - 1) / CellSize);
    for (int32_t y = p.StartY + 1 + first; y <= p.StartY + 1 + last; ++y) {
        for (int32_t x = p.StartX + 1; x <= p.EndX + 1; ++x) {
            int32_t const id = Cells[x][y].ObjectId;
            if (id == 255)
                continue;
            TObjectSprite const& e = ObjectSprites[id];
            DrawSprite(Artwork->ilTrees.Entry(e.ImageIndex), Band, (x - p.StartX) * CellSize - CellSize + e.OffsetX,
                (y - p.StartY) * CellSize - CellSize + e.OffsetY - Top, 0);
        }
    }
}
