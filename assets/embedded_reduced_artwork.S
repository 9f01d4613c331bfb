/* The artwork reduced for thumbnails, made by reduceart when the program
   is built, carried byte for byte. */
#include "carried_bytes.inc"
    .section READ_ONLY_DATA
CARRY(ts_reduced_artwork, "reduced.artwork")
