#pragma once
// TMapData: the map as tilescribe's run uses it, with the artwork it draws
// with, the region it has accepted and its mini-map. Each method is a thin
// step over the core's free functions (map/map_reader.h, render/*.h), which
// take the map, the artwork and the region explicitly; errors are raised as
// they do (map::MapError, render::RegionOutOfRange) and shown by the run.
#include "image/bitmap.h"
#include "map/map_model.h"
#include "render/region_description.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace assets {
struct Artwork;
}
struct MapStream;

class TMapData : public map::Map {
public:
    // What RenderRegion and RenderMiniMap draw with; set by whoever draws,
    // and it must outlive the drawing.
    assets::Artwork const* Artwork = nullptr;
    // The picture RenderRegion accepted, for DrawRegionBand and
    // SaveRegionBitmap; none before.
    std::optional<render::RegionPicture> AcceptedRegion;
    std::unique_ptr<image::TBitmap> MiniMapBitmap;

    // Fills MapWidth, MapHeight and the cells from a map file. Raises
    // map::MapError (map/map_reader.h).
    void LoadFromFile(std::string const& FileName);
    // The same from a map already read whole (map/map_stream.h).
    void LoadFromStream(MapStream const& Stream);
    // Fills ObjectSprites with the built-in table.
    void InitObjectSprites();

    bool RegionInRange(int32_t StartX, int32_t StartY, int32_t EndX, int32_t EndY) const;
    // Checks the rectangle (command-line coordinates, counted from 0) and
    // sets AcceptedRegion to the picture of its terrain and, when ShowTrees
    // is "Y" or "y", its objects. Raises render::RegionOutOfRange.
    void RenderRegion(int32_t StartX, int32_t StartY, int32_t EndX, int32_t EndY, std::string const& ShowTrees);
    // Draws rows Top .. Top + Band.Height() - 1 of the accepted picture.
    void DrawRegionBand(image::TBitmap& Band, int32_t Top) const;
    // Copies the 40 x 40 square at the top-left of Tile to (X, Y) of Band,
    // whose top row is row Top of the region picture.
    void DrawTile(image::TBitmap& Band, int32_t Top, int32_t X, int32_t Y, image::TBitmap const& Tile) const;
    // Writes the accepted picture as a BMP file, drawn band by band.
    void SaveRegionBitmap(std::string const& FileName) const;

    // One pixel per cell, the map's last column and row left out.
    void RenderMiniMap();
    // Copies pixel (0, 0) of Bitmap to (X, Y) of MiniMapBitmap.
    void DrawMiniMapCell(int32_t X, int32_t Y, image::TBitmap const& Bitmap);
    void SaveMiniMapBitmap(std::string const& FileName) const;
};
