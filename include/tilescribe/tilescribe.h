/* Tilescribe: maps drawn as pictures, from C and any language that calls C.
 *
 * A map is a grid of cells, each a terrain tile (0..255) in one of four
 * rotations (0..3) with an object (0..255; 255 is none). A picture shows a
 * rectangle of it, 40 x 40 pixels a cell, objects drawn over the terrain when
 * asked; thumbnails are drawn at their own size from artwork reduced for it.
 *
 * The rules every call keeps:
 * - There is no global state. Calls on different maps may run at once on
 *   different threads; calls that only read a map (its size, its cells,
 *   drawing, saving) may share it. A call that changes a map's cells must not
 *   overlap any other call on that map.
 * - Nothing here shows a window, ends the process or lets a C++ exception
 *   out. Every call that can fail returns a tilescribe_status; its details,
 *   when the caller asks for them, come back as a tilescribe_error.
 * - Strings are UTF-8 and end with a NUL byte; so are file names, on Windows
 *   too.
 * - A picture written to a file appears whole or not at all: it is written
 *   under a hidden name beside the file and renamed over it only when every
 *   byte is on the disk. A failed call leaves an old file as it was.
 */
#ifndef TILESCRIBE_TILESCRIBE_H
#define TILESCRIBE_TILESCRIBE_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#    if defined(TILESCRIBE_BUILDING_LIBRARY)
#        define TILESCRIBE_API __declspec(dllexport)
#    else
#        define TILESCRIBE_API __declspec(dllimport)
#    endif
#elif defined(__GNUC__)
#    define TILESCRIBE_API __attribute__((visibility("default")))
#else
#    define TILESCRIBE_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The outcome of a call; the same kinds, and numbers, as tilescribe-render's
 * exit statuses. */
typedef enum tilescribe_status {
    TILESCRIBE_OK = 0,
    TILESCRIBE_FAILURE = 1,      /* unexpected: memory ran out, a library failed */
    TILESCRIBE_USAGE = 2,        /* the call's arguments ask for nothing sensible: a null
                                    pointer, a size out of range, two thumbnail sizes */
    TILESCRIBE_BAD_MAP = 3,      /* the map cannot be read, is not a complete map, or holds
                                    a cell value out of range */
    TILESCRIBE_OUT_OF_RANGE = 4, /* the region lies outside the map's drawable cells */
    TILESCRIBE_CANNOT_WRITE = 5  /* the picture or map cannot be written */
} tilescribe_status;

/* ---- Errors ------------------------------------------------------------ */

/* What went wrong, for a caller that passes a tilescribe_error** as a call's
 * last argument. On failure the call sets *error to a new error, which the
 * caller frees with tilescribe_error_free; on success it leaves *error
 * alone. Passing NULL asks for the status alone. */
typedef struct tilescribe_error tilescribe_error;

/* The status the failing call returned. */
TILESCRIBE_API tilescribe_status tilescribe_error_status(tilescribe_error const* error);
/* One line in English that names the file and the cause, as
 * tilescribe-render reports it ("a.map: ends before its cells: ..."). Valid
 * until the error is freed. */
TILESCRIBE_API char const* tilescribe_error_message(tilescribe_error const* error);
/* The system's error code behind the failure (errno; on Windows the C
 * runtime's errno equivalent of the system's code), or 0 when the failure
 * was not the system's. */
TILESCRIBE_API int tilescribe_error_system_code(tilescribe_error const* error);
/* Frees an error; NULL is allowed. */
TILESCRIBE_API void tilescribe_error_free(tilescribe_error* error);

/* ---- The library ------------------------------------------------------- */

/* The library's version, "MAJOR.MINOR.PATCH". */
TILESCRIBE_API char const* tilescribe_version(void);

/* ---- Maps -------------------------------------------------------------- */

typedef struct tilescribe_map tilescribe_map;

/* One cell. The values are checked when the map is drawn or saved, not when
 * they are written. */
typedef struct tilescribe_cell {
    int32_t terrain;  /* 0..255: the terrain tile */
    int32_t rotation; /* 0..3: how the tile is turned */
    int32_t object;   /* 0..255: the object drawn over it; 255 is none */
} tilescribe_cell;

/* Reads a map file, as strictly as tilescribe-render reads one: a file that
 * ends early, states an impossible size or has bytes after its cells is
 * refused with TILESCRIBE_BAD_MAP. "-" is not standard input here. */
TILESCRIBE_API tilescribe_status tilescribe_map_open(
    char const* path, tilescribe_map** map, tilescribe_error** error);
/* The same from a map file's bytes in memory; the bytes are not kept. */
TILESCRIBE_API tilescribe_status tilescribe_map_from_bytes(
    void const* data, size_t size, tilescribe_map** map, tilescribe_error** error);
/* A new map of width x height cells (each 3..220), every cell terrain 0,
 * rotation 0, no object. */
TILESCRIBE_API tilescribe_status tilescribe_map_new(
    int32_t width, int32_t height, tilescribe_map** map, tilescribe_error** error);
/* Frees a map; NULL is allowed. */
TILESCRIBE_API void tilescribe_map_free(tilescribe_map* map);

/* The map's size in cells. */
TILESCRIBE_API int32_t tilescribe_map_width(tilescribe_map const* map);
TILESCRIBE_API int32_t tilescribe_map_height(tilescribe_map const* map);

/* Where the cells live, to be read and written in place: the cell of column
 * c and row r (both from 0) is at
 *     (tilescribe_cell*)((char*)*first + c * *column_stride + r * *row_stride)
 * with the strides in bytes. The pointer stays valid until the map is freed. */
TILESCRIBE_API void tilescribe_map_cells(
    tilescribe_map* map, tilescribe_cell** first, ptrdiff_t* column_stride, ptrdiff_t* row_stride);

/* One cell, read or written by its column and row (both from 0); a column
 * or row outside the map, or a value out of range, is TILESCRIBE_USAGE. */
TILESCRIBE_API tilescribe_status tilescribe_map_get_cell(
    tilescribe_map const* map, int32_t column, int32_t row, tilescribe_cell* cell, tilescribe_error** error);
TILESCRIBE_API tilescribe_status tilescribe_map_set_cell(
    tilescribe_map* map, int32_t column, int32_t row, tilescribe_cell cell, tilescribe_error** error);

/* Writes the map as a map file, atomically. */
TILESCRIBE_API tilescribe_status tilescribe_map_save(
    tilescribe_map const* map, char const* path, tilescribe_error** error);

/* ---- Drawing ----------------------------------------------------------- */

typedef enum tilescribe_format {
    TILESCRIBE_FORMAT_BY_NAME = 0, /* a file's extension names it; BMP elsewhere */
    TILESCRIBE_FORMAT_BMP = 1,
    TILESCRIBE_FORMAT_PNG = 2,
    TILESCRIBE_FORMAT_WEBP = 3 /* lossless */
} tilescribe_format;

/* What to draw. Set it up with tilescribe_render_options_init, then change
 * the fields wanted; the defaults draw the whole drawable map with its
 * objects at full size. */
typedef struct tilescribe_render_options {
    uint32_t struct_size; /* sizeof(tilescribe_render_options), set by init */
    /* The rectangle, as tilescribe-render's --region takes it: columns and
     * rows counted from 0, both corners drawn, -1 as an end for the last
     * drawable one. has_region 0 draws every drawable cell. */
    int has_region;
    int32_t start_column, start_row, end_column, end_row;
    int trees;   /* nonzero: objects drawn over the terrain (default 1) */
    int minimap; /* nonzero: the mini-map, one pixel a cell, instead */
    /* A thumbnail, at most one of: fit (the longer side in pixels), width
     * and/or height (a side left 0 follows the picture's aspect), scale
     * (0 < scale <= 1). All zero: full size. */
    int32_t fit;
    int32_t width, height;
    double scale;
    tilescribe_format format; /* for the calls that encode */
} tilescribe_render_options;

TILESCRIBE_API void tilescribe_render_options_init(tilescribe_render_options* options);

/* The size in pixels of the picture that options ask for. */
TILESCRIBE_API tilescribe_status tilescribe_picture_size(tilescribe_map const* map,
    tilescribe_render_options const* options, int32_t* width, int32_t* height, tilescribe_error** error);

/* Draws the picture into the caller's buffer: height rows, top row first,
 * each width pixels of three bytes (red, green, blue), a row starting stride
 * bytes after the one above (stride >= 3 * width). width and height must be
 * the picture's own, from tilescribe_picture_size. */
TILESCRIBE_API tilescribe_status tilescribe_render_rgb(tilescribe_map const* map,
    tilescribe_render_options const* options, uint8_t* pixels, ptrdiff_t stride, int32_t width, int32_t height,
    tilescribe_error** error);

/* Receives an encoded picture's bytes in order, in pieces. Returns 0 to go
 * on; anything else stops the drawing, which then fails with
 * TILESCRIBE_CANNOT_WRITE and that number as its system code (an errno
 * value suits). */
typedef int (*tilescribe_write_fn)(void* context, void const* bytes, size_t size);

/* Encodes the picture in options->format (BMP when it is
 * TILESCRIBE_FORMAT_BY_NAME) and hands its bytes to write. */
TILESCRIBE_API tilescribe_status tilescribe_render_to_callback(tilescribe_map const* map,
    tilescribe_render_options const* options, tilescribe_write_fn write, void* context, tilescribe_error** error);

/* Writes the picture to a file, atomically, in options->format or the one
 * its extension names. */
TILESCRIBE_API tilescribe_status tilescribe_render_to_file(tilescribe_map const* map,
    tilescribe_render_options const* options, char const* path, tilescribe_error** error);

#ifdef __cplusplus
}
#endif

#endif
