#include "image/bmp_band_writer.h"
#include "image/bmp_encoder.h"
#include "map/map_data.h"
#include "render/file_sink.h"

void TMapData::SaveRegionBitmap(std::string const& FileName)
{
    TRegionPicture const& picture = *RegionBitmap;
    render::FileSink file(FileName);
    image::SaveBitmapInBands(file, picture.Width, picture.Height, picture.BandHeight,
        [this](image::TBitmap& band, int top) { DrawRegionBand(band, top); });
    file.Commit();
}

void TMapData::SaveMiniMapBitmap(std::string const& FileName)
{
    render::FileSink file(FileName);
    image::SaveBitmapToFile(*MiniMapBitmap, file);
    file.Commit();
}
