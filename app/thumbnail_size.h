#pragma once
// The size a thumbnail request gives a picture of full_width x full_height.
#include "app/render_options.h"

// Sides left out keep the picture's aspect; --fit never enlarges. Raises
// UsageError for a thumbnail larger than the picture: the artwork is made
// for reducing only.
PictureSize ThumbnailSize(ThumbnailRequest const& request, int full_width, int full_height);
