/* The artwork as the program draws it: each container's pictures decoded
   when the program is built (imagelist decode), carried byte for byte. */
#include "carried_bytes.inc"
    .section READ_ONLY_DATA
CARRY(ts_ilTiles0_pictures, "ilTiles0.pictures")
CARRY(ts_ilTiles1_pictures, "ilTiles1.pictures")
CARRY(ts_ilTiles2_pictures, "ilTiles2.pictures")
CARRY(ts_ilTiles3_pictures, "ilTiles3.pictures")
CARRY(ts_ilMiniMapTiles_pictures, "ilMiniMapTiles.pictures")
CARRY(ts_ilTrees_pictures, "ilTrees.pictures")
