/* The artwork containers, carried byte for byte in the executable. */
#include "carried_bytes.inc"
    .section READ_ONLY_DATA
CARRY(ts_ilTiles0, "ilTiles0.imagelist")
CARRY(ts_ilTiles1, "ilTiles1.imagelist")
CARRY(ts_ilTiles2, "ilTiles2.imagelist")
CARRY(ts_ilTiles3, "ilTiles3.imagelist")
CARRY(ts_ilMiniMapTiles, "ilMiniMapTiles.imagelist")
CARRY(ts_ilTrees, "ilTrees.imagelist")
