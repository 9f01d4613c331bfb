#pragma once
// The artwork a picture is drawn with: the four tile sets (one per
// rotation), the mini-map colours and the object sprites.
#include "image/image_list.h"

#include <cstdint>

namespace assets {

struct Artwork {
    image::TImageList ilTiles0;
    image::TImageList ilTiles1;
    image::TImageList ilTiles2;
    image::TImageList ilTiles3;
    image::TImageList ilMiniMapTiles;
    image::TImageList ilTrees;

    // Which tile set (0..3) draws a cell of this rotation: every rotation
    // past 2 draws from the last.
    static int TileSetIndex(int32_t rotation) { return rotation >= 0 && rotation < 3 ? rotation : 3; }

    // The tile set that draws a cell of this rotation; drawn from for every
    // cell, so kept where the renderer can inline it.
    image::TImageList const& TileSet(int32_t rotation) const
    {
        switch (TileSetIndex(rotation)) {
        case 0:
            return ilTiles0;
        case 1:
            return ilTiles1;
        case 2:
            return ilTiles2;
        default:
            return ilTiles3;
        }
    }

    // Fills every list from the pictures the program carries decoded.
    void LoadDecodedPictures();
};

}
