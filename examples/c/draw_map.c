/* Draws a map with libtilescribe: a thumbnail into memory, and a picture
 * to a file.
 *
 *     draw_map MAP OUTPUT [FIT]
 *
 * reads MAP, prints the size of the map and of a thumbnail whose longer side
 * is FIT pixels (200 when not given) with the colour of its middle pixel,
 * and writes the whole map with its objects to OUTPUT, in the format its
 * extension names (.bmp, .png or .webp). */
#include <tilescribe/tilescribe.h>

#include <stdio.h>
#include <stdlib.h>

static int fail(tilescribe_status status, tilescribe_error* error)
{
    fprintf(stderr, "draw_map: %s\n", tilescribe_error_message(error));
    tilescribe_error_free(error);
    return (int)status;
}

int main(int argc, char** argv)
{
    tilescribe_map* map = NULL;
    tilescribe_error* error = NULL;
    tilescribe_render_options options;
    tilescribe_status status;
    int32_t width = 0, height = 0;
    uint8_t* pixels;
    uint8_t const* middle;

    if (argc < 3 || argc > 4) {
        fprintf(stderr, "usage: draw_map MAP OUTPUT [FIT]\n");
        return 2;
    }
    status = tilescribe_map_open(argv[1], &map, &error);
    if (status != TILESCRIBE_OK)
        return fail(status, error);
    printf("%s: %d x %d cells (libtilescribe %s)\n", argv[1], (int)tilescribe_map_width(map),
        (int)tilescribe_map_height(map), tilescribe_version());

    tilescribe_render_options_init(&options);
    options.fit = argc == 4 ? atoi(argv[3]) : 200;
    status = tilescribe_picture_size(map, &options, &width, &height, &error);
    if (status != TILESCRIBE_OK) {
        tilescribe_map_free(map);
        return fail(status, error);
    }
    pixels = malloc((size_t)width * (size_t)height * 3);
    if (!pixels) {
        tilescribe_map_free(map);
        return 1;
    }
    status = tilescribe_render_rgb(map, &options, pixels, (ptrdiff_t)width * 3, width, height, &error);
    if (status == TILESCRIBE_OK) {
        middle = pixels + ((size_t)(height / 2) * (size_t)width + (size_t)(width / 2)) * 3;
        printf("thumbnail: %d x %d pixels, the middle one #%02x%02x%02x\n", (int)width, (int)height, middle[0],
            middle[1], middle[2]);
        /* The whole map: the options' defaults, the format from the name. */
        tilescribe_render_options_init(&options);
        status = tilescribe_render_to_file(map, &options, argv[2], &error);
    }
    free(pixels);
    tilescribe_map_free(map);
    if (status != TILESCRIBE_OK)
        return fail(status, error);
    printf("%s: written\n", argv[2]);
    return 0;
}
