/*
 * Packs placeholder terrain art into image containers, one per rotation for the tiles and one for
 * the mini-map colours. An entry's position is its tile number, so both loops must add all 256 in
 * ascending order.
 */
#include "platform/image_container.h"
#include "tools/artgen/containers.h"
#include "tools/artgen/placeholder_art.h"

#include <vector>

namespace artgen {

bool WriteTerrainContainers(std::string const& dir)
{
    bool ok = true;
    for (int rotation = 0; rotation < 4; ++rotation) {
        std::vector<std::string> texts;
        for (int i = 0; i < 256; ++i)
            texts.push_back(WriteTileXpm(PlaceholderTile(i, rotation)));
        // A failed write clears ok, but the later containers are still attempted.
        ok &= WriteBinaryFile(dir + "/ilTiles" + std::to_string(rotation) + ".imagelist", platform::WriteImageContainer(40, 40, texts));
    }
    std::vector<std::string> mini;
    for (int i = 0; i < 256; ++i)
        mini.push_back(WriteTileXpm(PlaceholderMiniMap(i)));
    ok &= WriteBinaryFile(dir + "/ilMiniMapTiles.imagelist", platform::WriteImageContainer(1, 1, mini));
    return ok;
}

}
