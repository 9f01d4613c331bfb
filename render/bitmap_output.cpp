#include "map/map_data.h"
#include "image/bmp_encoder.h"

void TMapData::SaveRegionBitmap(std::string const& FileName)
{
    platform::SaveBitmapToFile(*RegionBitmap, FileName);
}

void TMapData::SaveMiniMapBitmap(std::string const& FileName)
{
    platform::SaveBitmapToFile(*MiniMapBitmap, FileName);
}
