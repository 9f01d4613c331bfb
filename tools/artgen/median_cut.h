#pragma once
// Reduces a picture to at most 256 colours by median cut. Each palette
// colour is the mean of the pixels it stands for, so the picture's mean
// colour survives; pure black stays pure black.
#include "tools/artgen/xpm_writer.h"

#include <vector>

namespace artgen {

IndexedImage Quantize(std::vector<Rgb> const& pixels, int width, int height, int max_colours = 256);

}
