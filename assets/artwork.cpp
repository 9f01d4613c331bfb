#include "assets/artwork.h"

#include "assets/embedded_artwork.h"

namespace assets {

void Artwork::LoadDecodedPictures()
{
    // A run decodes nothing and reads only the entries it draws.
    auto fill = [](image::TImageList& list, Container which) { list.LoadFromDecodedPictures(DecodedPictures(which)); };
    fill(ilTiles0, Container::Tiles0);
    fill(ilTiles1, Container::Tiles1);
    fill(ilTiles2, Container::Tiles2);
    fill(ilTiles3, Container::Tiles3);
    fill(ilMiniMapTiles, Container::MiniMapTiles);
    ilTrees.Masked = true;
    fill(ilTrees, Container::Trees);
}

}
