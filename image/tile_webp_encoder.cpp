// WebP tiles, lossless, through libwebp's simple interface.
#include "image/tile_encoder.h"

#include "platform/errors.h"

#include <new>
#include <webp/encode.h>

namespace image {

namespace {

// The library's output, freed with its own allocator.
struct WrittenBytes {
    WebPMemoryWriter writer;
    WrittenBytes() { WebPMemoryWriterInit(&writer); }
    ~WrittenBytes() { WebPMemoryWriterClear(&writer); }
    WrittenBytes(WrittenBytes const&) = delete;
    WrittenBytes& operator=(WrittenBytes const&) = delete;
};

}

void EncodeWebpTile(TileView const& tile, std::vector<uint8_t>& out)
{
    // Blue, green, red, alpha: the pixels outside the picture transparent.
    std::vector<uint8_t> pixels(size_t(tile.size) * size_t(tile.size) * 4, 0);
    for (int y = 0; y < tile.height; ++y) {
        uint8_t const* in = tile.Row(y);
        uint8_t* out = pixels.data() + size_t(y) * size_t(tile.size) * 4;
        for (int x = 0; x < tile.width; ++x, in += 3, out += 4) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = 255;
        }
    }
    WebPConfig config;
    WebPPicture picture;
    if (!WebPConfigInit(&config) || !WebPPictureInit(&picture))
        throw platform::Exception("WebP encoder: the library does not match its header");
    // Lossless, and the fastest of its methods, as the whole pictures are.
    config.lossless = 1;
    config.method = 0;
    config.quality = 0;
    config.exact = 1; // transparent pixels keep their zeros
    picture.use_argb = 1;
    picture.width = tile.size;
    picture.height = tile.size;
    if (!WebPPictureImportBGRA(&picture, pixels.data(), tile.size * 4))
        throw std::bad_alloc();
    WrittenBytes written;
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &written.writer;
    bool const ok = WebPEncode(&config, &picture) != 0;
    int const error = int(picture.error_code);
    WebPPictureFree(&picture);
    if (!ok) {
        if (error == VP8_ENC_ERROR_OUT_OF_MEMORY)
            throw std::bad_alloc();
        throw platform::Exception("WebP encoder failed with error " + std::to_string(error));
    }
    out.assign(written.writer.mem, written.writer.mem + written.writer.size);
}

}
