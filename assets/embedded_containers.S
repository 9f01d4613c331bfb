/* The artwork containers, carried byte for byte in the executable, in the
   object format's read-only data section, which the build names
   (READ_ONLY_DATA: .rodata in ELF, .rdata in PE/COFF). */
    .section READ_ONLY_DATA
#define CONTAINER(symbol, file) \
    .global symbol##_begin; \
    .global symbol##_end; \
    .balign 16; \
symbol##_begin: \
    .incbin file; \
symbol##_end:

CONTAINER(ts_ilTiles0, "ilTiles0.imagelist")
CONTAINER(ts_ilTiles1, "ilTiles1.imagelist")
CONTAINER(ts_ilTiles2, "ilTiles2.imagelist")
CONTAINER(ts_ilTiles3, "ilTiles3.imagelist")
CONTAINER(ts_ilMiniMapTiles, "ilMiniMapTiles.imagelist")
CONTAINER(ts_ilTrees, "ilTrees.imagelist")
