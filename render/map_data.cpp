/*
 * Hands the map itself, its artwork and its stored results to the free functions that do the work.
 * Artwork must be set before anything is drawn. RenderRegion must come before DrawRegionBand and
 * SaveRegionBitmap, and RenderMiniMap before DrawMiniMapCell and SaveMiniMapBitmap, as the later
 * calls use what the earlier ones stored.
 */
#include "render/map_data.h"

#include "map/map_reader.h"
#include "render/bitmap_output.h"
#include "render/minimap_renderer.h"
#include "render/region_band.h"

void TMapData::LoadFromFile(std::string const& FileName)
{
    map::ReadMap(*this, FileName);
}

void TMapData::LoadFromStream(MapStream const& Stream)
{
    map::ReadMap(*this, Stream);
}

void TMapData::InitObjectSprites()
{
    map::InitObjectSprites(*this);
}

bool TMapData::RegionInRange(int32_t StartX, int32_t StartY, int32_t EndX, int32_t EndY) const
{
    return render::RegionInRange(*this, { StartX, StartY, EndX, EndY });
}

void TMapData::RenderRegion(int32_t StartX, int32_t StartY, int32_t EndX, int32_t EndY, std::string const& ShowTrees)
{
    // Trees are drawn when the switch is "Y" in either case, and nothing else.
    bool const trees = ShowTrees == "Y" || ShowTrees == "y";
    // If DescribeRegion raises, the assignment does not happen and the region accepted earlier
    // stays in place.
    AcceptedRegion = render::DescribeRegion(*this, *Artwork, { StartX, StartY, EndX, EndY }, trees);
}

void TMapData::DrawRegionBand(image::TBitmap& Band, int32_t Top) const
{
    // Without an accepted region, value() throws std::bad_optional_access.
    render::DrawRegionBand(*this, *Artwork, AcceptedRegion.value(), Band, Top);
}

void TMapData::DrawTile(image::TBitmap& Band, int32_t Top, int32_t X, int32_t Y, image::TBitmap const& Tile) const
{
    render::DrawTile(Band, Top, X, Y, Tile);
}

void TMapData::SaveRegionBitmap(std::string const& FileName) const
{
    render::SaveRegionBitmap(*this, *Artwork, AcceptedRegion.value(), FileName);
}

void TMapData::RenderMiniMap()
{
    // The new picture is finished before it replaces the old one, so a failure keeps the old.
    MiniMapBitmap = std::make_unique<image::TBitmap>(render::RenderMiniMap(*this, *Artwork));
}

void TMapData::DrawMiniMapCell(int32_t X, int32_t Y, image::TBitmap const& Bitmap)
{
    render::DrawMiniMapCell(*MiniMapBitmap, X, Y, Bitmap);
}

void TMapData::SaveMiniMapBitmap(std::string const& FileName) const
{
    render::SaveBitmapFile(*MiniMapBitmap, FileName);
}
