/*
 * Writes a picture through a FileSink and commits it last, so that an exception while drawing or
 * encoding leaves no file under the final name.
 */
#include "render/bitmap_output.h"

#include "image/bmp_band_writer.h"
#include "image/bmp_encoder.h"
#include "render/file_sink.h"
#include "render/region_band.h"

namespace render {

void SaveRegionBitmap(
    map::Map const& map, assets::Artwork const& artwork, RegionPicture const& picture, std::string const& FileName)
{
    FileSink file(FileName);
    // Bands are drawn on demand, so the whole picture is never held here.
    image::SaveBitmapInBands(file, picture.Width, picture.Height, picture.BandHeight,
        [&](image::TBitmap& band, int top) { DrawRegionBand(map, artwork, picture, band, top); });
    file.Commit();
}

void SaveBitmapFile(image::TBitmap const& picture, std::string const& FileName)
{
    FileSink file(FileName);
    image::SaveBitmapToFile(picture, file);
    file.Commit();
}

}
