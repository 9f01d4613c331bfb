#pragma once
#include "tools/artgen/xpm_writer.h"

namespace artgen {

IndexedImage PlaceholderTile(int index, int rotation);
IndexedImage PlaceholderMiniMap(int index);
IndexedImage PlaceholderSprite(int index);

}
