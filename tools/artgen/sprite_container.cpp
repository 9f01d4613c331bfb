/*
 * Paints the sprites in number order, so that each one's place in the list is its number, and
 * writes them as XPM into one file.
 */
#include "platform/image_container.h"
#include "tools/artgen/containers.h"
#include "tools/artgen/placeholder_art.h"
#include "tools/artgen/sprite_sizes.h"

#include <vector>

namespace artgen {

bool WriteSpriteContainer(std::string const& dir)
{
    std::vector<std::string> sprites;
    for (int i = 0; i < SpriteCount; ++i)
        sprites.push_back(WriteSpriteXpm(PlaceholderSprite(i)));
    return WriteBinaryFile(dir + "/ilTrees.imagelist", platform::WriteImageContainer(200, 200, sprites));
}

}
