#pragma once
// The region picture RenderRegion accepted, drawn band by band into any
// picture format.
#include "image/picture_encoder.h"
#include "map/map_data.h"

// Draws map.RegionBitmap band by band, in the order the encoder takes its
// rows, and hands each band to it as soon as it is drawn; then finishes it.
void EncodeRegionPicture(TMapData& map, image::PictureEncoder& encoder);
