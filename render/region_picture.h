#pragma once
// The region picture drawn band by band into any picture format.
#include "image/picture_encoder.h"
#include "map/map_data.h"

// The region picture RenderRegion accepted, map.RegionBitmap, drawn band by
// band in the order the encoder takes its rows; then the encoder is finished.
void EncodeRegionPicture(TMapData& map, image::PictureEncoder& encoder);
