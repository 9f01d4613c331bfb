// artgen: paints all of the program's artwork and writes the six image
// containers. The same bytes on every run and machine.
//   artgen OUTPUT_DIR
#include "platform/image_container.h"
#include "tools/artgen/placeholder_art.h"
#include "tools/artgen/sprite_sizes.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

bool WriteFile(std::string const& path, std::string const& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: artgen OUTPUT_DIR\n");
        return 2;
    }
    std::string const dir = argv[1];
    using namespace artgen;

    bool ok = true;
    for (int rotation = 0; rotation < 4; ++rotation) {
        std::vector<std::string> texts;
        for (int i = 0; i < 256; ++i)
            texts.push_back(WriteTileXpm(PlaceholderTile(i, rotation)));
        ok &= WriteFile(dir + "/ilTiles" + std::to_string(rotation) + ".imagelist", platform::WriteImageContainer(40, 40, texts));
    }
    std::vector<std::string> mini;
    for (int i = 0; i < 256; ++i)
        mini.push_back(WriteTileXpm(PlaceholderMiniMap(i)));
    ok &= WriteFile(dir + "/ilMiniMapTiles.imagelist", platform::WriteImageContainer(1, 1, mini));

    std::vector<std::string> sprites;
    for (int i = 0; i < SpriteCount; ++i)
        sprites.push_back(WriteSpriteXpm(PlaceholderSprite(i)));
    ok &= WriteFile(dir + "/ilTrees.imagelist", platform::WriteImageContainer(200, 200, sprites));

    if (!ok) {
        std::fprintf(stderr, "artgen: cannot write the containers into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
