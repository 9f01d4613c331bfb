#include "image/picture_encoder.h"

#include "platform/errors.h"

#include <csetjmp>
#include <exception>
#include <png.h>
#include <string>

namespace image {

namespace {

// Calls into libpng. Its errors leave through longjmp (it is C, and an
// exception cannot pass through it), so each call is made from a frame of
// its own that holds nothing to destroy, and says whether it went well.
bool Guarded(png_structp png, void (*call)(png_structp, png_infop, png_const_bytep), png_infop info, png_const_bytep row)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    call(png, info, row);
    return true;
}

void WriteInfo(png_structp png, png_infop info, png_const_bytep) { png_write_info(png, info); }
void WriteRow(png_structp png, png_infop, png_const_bytep row) { png_write_row(png, row); }
void WriteEnd(png_structp png, png_infop info, png_const_bytep) { png_write_end(png, info); }

// PNG through libpng, row by row as the bands come, so that memory stays one
// band and the compressor's window whatever the picture's size.
class PngEncoder final : public PictureEncoder {
public:
    PngEncoder(int width, int height, ByteSink& sink)
        : sink_(sink)
    {
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, OnError, OnWarning);
        if (png_)
            info_ = png_create_info_struct(png_);
        if (!png_ || !info_) {
            png_destroy_write_struct(&png_, &info_);
            throw std::bad_alloc();
        }
        png_set_write_fn(png_, this, Put, nullptr);
        png_set_IHDR(png_, info_, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
            PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // Speed over size: zlib's fastest level and no filter. Measured on
        // the full example map, the sub filter or choosing a filter per row
        // cost more time and gave a larger file: tiles repeat, and deflate
        // finds them better unfiltered.
        png_set_compression_level(png_, 1);
        png_set_filter(png_, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_compression_buffer_size(png_, size_t(256) << 10);
        if (!Guarded(png_, WriteInfo, info_, nullptr))
            Raise();
        // The bitmap holds blue, green, red; libpng puts red first.
        png_set_bgr(png_);
    }

    ~PngEncoder() override { png_destroy_write_struct(&png_, &info_); }

    bool BottomUp() const override { return false; }

    void Band(image::TBitmap const& band) override
    {
        for (int y = 0; y < band.Height(); ++y) {
            if (!Guarded(png_, WriteRow, info_, band.Row(y)))
                Raise();
        }
    }

    void Finish() override
    {
        if (!Guarded(png_, WriteEnd, info_, nullptr))
            Raise();
    }

private:
    static PngEncoder& Of(png_structp png) { return *static_cast<PngEncoder*>(png_get_error_ptr(png)); }

    static void OnError(png_structp png, png_const_charp message)
    {
        Of(png).message_ = message;
        png_longjmp(png, 1);
    }

    static void OnWarning(png_structp, png_const_charp) { }

    // An error of the sink is kept and raised again once libpng has returned.
    static void Put(png_structp png, png_bytep data, size_t length)
    {
        PngEncoder& self = *static_cast<PngEncoder*>(png_get_io_ptr(png));
        try {
            self.sink_.Write({ data, length });
        } catch (...) {
            self.sink_error_ = std::current_exception();
            png_error(png, "write failed");
        }
    }

    [[noreturn]] void Raise()
    {
        if (sink_error_)
            std::rethrow_exception(sink_error_);
        throw platform::Exception("PNG encoder: " + message_);
    }

    ByteSink& sink_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    std::string message_;
    std::exception_ptr sink_error_;
};

}

std::unique_ptr<PictureEncoder> MakePngEncoder(int width, int height, ByteSink& sink)
{
    return std::make_unique<PngEncoder>(width, height, sink);
}

}
