#include "image/image_container.h"
#include "tools/artgen/containers.h"
#include "tools/artgen/sprites/sprite_painter.h"
#include "tools/artgen/sprites/sprite_sizes.h"
#include "tools/artgen/sprites/sprite_xpm_named.h"

#include <vector>

namespace artgen {

namespace {

// The text of one entry in the layout that entry keeps.
std::string SpriteText(int index)
{
    IndexedImage const image = PaintSprite(index);
    switch (index) {
    case 256:
        return WriteNamedSpriteXpm(image, "richwheet_xpm");
    case 257:
        return WriteNamedSpriteXpm(image, "palewheet_xpm");
    case 258:
        return WriteNamedSpriteXpm(image, "block_xpm");
    case 213:
        return WriteSpriteXpm(image, 1); // transparent colour second, key ","
    case 214:
        return WriteSpriteXpm(image, 2); // transparent colour third, key "-"
    default:
        return WriteSpriteXpm(image);
    }
}

}

bool WriteSpriteContainer(std::string const& dir)
{
    std::vector<std::string> sprites;
    for (int i = 0; i < SpriteCount; ++i)
        sprites.push_back(SpriteText(i));
    // Header: signature "li", 259 entries, list width and height 200.
    return WriteBinaryFile(dir + "/ilTrees.imagelist", image::WriteImageContainer(200, 200, sprites));
}

}
