#pragma once
// The in-memory map: a grid of up to 220 x 220 cells, the object sprite
// table, and the two pictures that can be drawn from it.
#include "image/bitmap.h"

#include <cstdint>
#include <memory>
#include <string>

namespace assets {
struct Artwork;
}
namespace platform {
class SequentialReader;
}
struct MapStream;

struct TMapCell {
    int32_t Terrain = 0;  // tile number 0..255, in every tile set and the mini-map colours
    int32_t Rotation = 0; // 0..3: which tile set draws the cell
    int32_t ObjectId = 0; // 0..255; 255 means no object
};

struct TObjectSprite {
    int32_t OffsetX = 0;    // from the cell square's left edge to the sprite's
    int32_t OffsetY = 0;    // from the cell square's top edge to the sprite's
    int32_t ImageIndex = 0; // entry of the sprite list; 255 is an invisible pixel
};

// The picture RenderRegion has accepted, described rather than drawn: it is
// drawn band by band while it is written, so that no picture needs memory of
// its own size.
struct TRegionPicture {
    int32_t StartX = 0, StartY = 0, EndX = 0, EndY = 0; // command-line columns and rows, both corners in
    bool ShowTrees = false;
    int32_t Width = 0;  // pixels
    int32_t Height = 0; // pixels
    // How far the sprites of the rectangle's objects reach above the top
    // edge of their cell and below its bottom edge, in pixels.
    int32_t SpriteReachUp = 0;
    int32_t SpriteReachDown = 0;
    // Pixel rows drawn and written at a time.
    int32_t BandHeight = 0;
};

class TMapData {
public:
    static constexpr int MaxCells = 220;
    using CellColumn = TMapCell[MaxCells + 1];
    struct FreeGrid {
        void operator()(CellColumn* grid) const;
    };

    // Cells[x][y]: x (column) 1..220, y (row) 1..220; column 0 and row 0
    // exist but are never used. All cells start at 0. The grid's memory comes
    // zeroed from the system, so that a small map touches only the pages of
    // its own cells, not all 586 KB.
    std::unique_ptr<CellColumn[], FreeGrid> Cells { NewGrid() };
    std::unique_ptr<TRegionPicture> RegionBitmap;
    std::unique_ptr<image::TBitmap> MiniMapBitmap;
    int32_t MapWidth = 0;
    int32_t MapHeight = 0;
    TObjectSprite ObjectSprites[256] {};
    // What RenderRegion and RenderMiniMap draw with; set by whoever draws,
    // and it must outlive the drawing.
    assets::Artwork const* Artwork = nullptr;

    // Writes RegionBitmap / MiniMapBitmap as a BMP file. The region is drawn
    // here, band by band, bottom band first as the file stores its rows.
    void SaveRegionBitmap(std::string const& FileName);
    void SaveMiniMapBitmap(std::string const& FileName);
    // Copies pixel (0, 0) of Bitmap to (X, Y) of MiniMapBitmap.
    void DrawMiniMapCell(int32_t X, int32_t Y, image::TBitmap const& Bitmap);
    // Copies the 40 x 40 square at the top-left of Tile to (X, Y) of Band,
    // whose top row is row Top of the region picture.
    void DrawTile(image::TBitmap& Band, int32_t Top, int32_t X, int32_t Y, image::TBitmap const& Tile);
    // Whether RenderRegion accepts the rectangle: the map's last column and
    // last row are never drawn, and a rectangle spans at least two columns
    // and two rows.
    bool RegionInRange(int32_t StartX, int32_t StartY, int32_t EndX, int32_t EndY) const;
    // Checks the rectangle (command-line coordinates, counted from 0) and
    // sets RegionBitmap to the picture of its terrain and, when ShowTrees is
    // "Y" or "y", its objects.
    void RenderRegion(int32_t StartX, int32_t StartY, int32_t EndX, int32_t EndY, std::string const& ShowTrees);
    // Draws rows Top .. Top + Band.Height() - 1 of RegionBitmap's picture
    // into Band, exactly as they are in the whole picture.
    void DrawRegionBand(image::TBitmap& Band, int32_t Top);
    // One pixel per cell, the map's last column and row left out.
    void RenderMiniMap();
    // Fills MapWidth, MapHeight and the cells from a map file.
    void LoadFromFile(std::string const& FileName);
    // The same from a map already read whole (map/map_stream.h).
    void LoadFromStream(MapStream const& Stream);
    // Fills ObjectSprites with the built-in table.
    void InitObjectSprites();

private:
    static CellColumn* NewGrid();
    void Read(platform::SequentialReader& In, std::string const& FileName);
};
