#include "image/bmp_band_writer.h"
#include "image/bmp_encoder.h"
#include "map/map_data.h"

void TMapData::SaveRegionBitmap(std::string const& FileName)
{
    TRegionPicture const& picture = *RegionBitmap;
    platform::SaveBitmapInBands(FileName, picture.Width, picture.Height, picture.BandHeight,
        [this](platform::TBitmap& band, int top) { DrawRegionBand(band, top); });
}

void TMapData::SaveMiniMapBitmap(std::string const& FileName)
{
    platform::SaveBitmapToFile(*MiniMapBitmap, FileName);
}
