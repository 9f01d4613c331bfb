#pragma once
// Pictures drawn band by band into any picture format.
#include "image/picture_encoder.h"
#include "map/map_data.h"

#include <functional>

// Draws rows top .. top + band.Height() - 1 of the picture into band.
using DrawPictureBand = std::function<void(platform::TBitmap& band, int top)>;

// A width x height picture, drawn band_height rows at a time (one band may
// be lower) in the order the encoder takes its rows, each band handed to it
// as soon as it is drawn; then the encoder is finished.
void EncodeInBands(int width, int height, int band_height, image::PictureEncoder& encoder, DrawPictureBand const& draw);

// The region picture RenderRegion accepted, map.RegionBitmap, in its bands.
void EncodeRegionPicture(TMapData& map, image::PictureEncoder& encoder);
