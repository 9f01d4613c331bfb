// The entry points that draw: the picture's size, and the picture into
// memory, a write function or a file.
#include "library/callback_sink.h"
#include "library/error.h"
#include "library/file_output.h"
#include "library/render_request.h"
#include "library/rgb_buffer_encoder.h"
#include "platform/errors.h"

namespace {

using library::Fail;
using library::Guarded;
using library::Require;
}

extern "C" {

void tilescribe_render_options_init(tilescribe_render_options* options)
{
    if (!options)
        return;
    *options = tilescribe_render_options {};
    // CheckOptions compares this with the library's own struct size, so options that were never
    // initialised to it are refused.
    options->struct_size = sizeof(tilescribe_render_options);
    options->start_column = options->start_row = 0;
    // -1 stands for the last drawable column or row. These corners are read only when has_region
    // is set, so a caller can set that and a start and still draw to the map's edge.
    options->end_column = options->end_row = -1;
    options->trees = 1;
    options->format = TILESCRIBE_FORMAT_BY_NAME;
}

tilescribe_status tilescribe_picture_size(
    tilescribe_map const* map, tilescribe_render_options const* options, int32_t* width, int32_t* height, tilescribe_error** error)
{
    return Guarded(error, [&] {
        Require(width, "width");
        Require(height, "height");
        // The drawing calls use the same Resolve, so the size reported here is the one they draw
        // for the same map and options. It also refuses a null map or null options, and neither
        // output is written if it fails.
        library::Drawing const d = library::Resolve(map, options);
        *width = d.size.width;
        *height = d.size.height;
    });
}

tilescribe_status tilescribe_render_rgb(tilescribe_map const* map, tilescribe_render_options const* options, uint8_t* pixels,
    ptrdiff_t stride, int32_t width, int32_t height, tilescribe_error** error)
{
    return Guarded(error, [&] {
        Require(pixels, "pixels");
        library::Drawing const d = library::Resolve(map, options);
        // The size must match exactly, since the encoder knows only the pointer and the stride and
        // cannot tell where the buffer ends.
        if (width != d.size.width || height != d.size.height)
            Fail(TILESCRIBE_USAGE, "the buffer is " + std::to_string(width) + " x " + std::to_string(height) + " pixels, the picture " + std::to_string(d.size.width) + " x " + std::to_string(d.size.height) + ": take its size from tilescribe_picture_size");
        // Three bytes a pixel: a picture 80 pixels wide needs a stride of at least 240. A larger
        // one leaves its padding bytes untouched, and a negative one is refused here too.
        if (stride < ptrdiff_t(3) * width)
            Fail(TILESCRIBE_USAGE, "the stride of " + std::to_string(stride) + " bytes is less than a row's " + std::to_string(3 * width));
        library::RgbBufferEncoder encoder(pixels, stride);
        library::Draw(*map, d, encoder);
    });
}

tilescribe_status tilescribe_render_to_callback(
    tilescribe_map const* map, tilescribe_render_options const* options, tilescribe_write_fn write, void* context, tilescribe_error** error)
{
    return Guarded(error, [&] {
        // The cast lets Require, which takes an object pointer, test a function pointer for null.
        Require(reinterpret_cast<void const*>(write), "write");
        // Resolving first means that bad options or cells are reported before the sink exists, and
        // so before write can be called. It also proves options non-null for the options->format
        // below.
        library::Drawing const d = library::Resolve(map, options);
        library::CallbackSink sink(write, context);
        std::unique_ptr<image::PictureEncoder> encoder;
        // The try covers only the making of the encoder, so a failure while drawing reaches
        // Guarded as it is and is not reported as an unsupported format.
        try {
            encoder = library::MakeEncoder(options->format, d.size.width, d.size.height, sink);
        } catch (platform::Exception const& e) {
            Fail(TILESCRIBE_CANNOT_WRITE, e.what()); // a format this system does not write
        }
        library::Draw(*map, d, *encoder);
    });
}

tilescribe_status tilescribe_render_to_file(
    tilescribe_map const* map, tilescribe_render_options const* options, char const* path, tilescribe_error** error)
{
    return Guarded(error, [&] {
        Require(path, "path");
        library::Drawing const d = library::Resolve(map, options);
        // By now Resolve has accepted the request, so a refused one never reaches the code that
        // writes to path.
        library::WritePictureFile(*map, d, library::FormatForFile(options->format, path), path);
    });
}
}
