/* The artwork containers, carried byte for byte in the executable, each with
   the index of its records that the build makes (imagelist index). */
    .section .rodata
#define CONTAINER(symbol, file, index) \
    .global symbol##_begin; \
    .global symbol##_end; \
    .global symbol##_index_begin; \
    .global symbol##_index_end; \
    .balign 16; \
symbol##_begin: \
    .incbin file; \
symbol##_end: \
    .balign 4; \
symbol##_index_begin: \
    .incbin index; \
symbol##_index_end:

CONTAINER(ts_ilTiles0, "ilTiles0.imagelist", "ilTiles0.index")
CONTAINER(ts_ilTiles1, "ilTiles1.imagelist", "ilTiles1.index")
CONTAINER(ts_ilTiles2, "ilTiles2.imagelist", "ilTiles2.index")
CONTAINER(ts_ilTiles3, "ilTiles3.imagelist", "ilTiles3.index")
CONTAINER(ts_ilMiniMapTiles, "ilMiniMapTiles.imagelist", "ilMiniMapTiles.index")
CONTAINER(ts_ilTrees, "ilTrees.imagelist", "ilTrees.index")

    .section .note.GNU-stack,"",@progbits
