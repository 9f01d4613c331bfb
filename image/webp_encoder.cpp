#include "image/picture_encoder.h"

#include "platform/errors.h"

#include <exception>
#include <string>
#include <webp/encode.h>

namespace image {

namespace {

// WebP through libwebp, lossless or lossy. The library encodes a whole picture, so the
// bands are gathered into its own ARGB picture (4 bytes a pixel) as they
// come; the encoder needs about as much again while it works.
class WebpEncoder final : public PictureEncoder {
public:
    WebpEncoder(int width, int height, int quality, std::optional<OpaqueArea> const& opaque, ByteSink& sink)
        : sink_(sink)
        , opaque_(opaque)
    {
        if (width > WEBP_MAX_DIMENSION || height > WEBP_MAX_DIMENSION)
            throw platform::Exception("WebP holds at most " + std::to_string(WEBP_MAX_DIMENSION) + " pixels a side, the picture is "
                + std::to_string(width) + " x " + std::to_string(height));
        if (!WebPConfigInit(&config_) || !WebPPictureInit(&picture_))
            throw platform::Exception("WebP encoder: the library does not match its header");
        if (quality > 0)
            SetLossy(quality);
        else
            SetLossless();
        picture_.use_argb = 1;
        picture_.width = width;
        picture_.height = height;
        if (!WebPPictureAlloc(&picture_))
            throw std::bad_alloc();
        picture_.writer = Put;
        picture_.custom_ptr = this;
    }

    ~WebpEncoder() override { WebPPictureFree(&picture_); }

    bool BottomUp() const override { return false; }

    void Band(image::TBitmap const& band) override
    {
        for (int y = 0; y < band.Height(); ++y, ++next_row_) {
            uint8_t const* in = band.Row(y);
            uint32_t* out = picture_.argb + size_t(next_row_) * size_t(picture_.argb_stride);
            for (int x = 0; x < band.Width(); ++x, in += 3)
                out[x] = Alpha(x, next_row_) | uint32_t(in[2]) << 16 | uint32_t(in[1]) << 8 | in[0];
        }
    }

    void Finish() override
    {
        if (WebPEncode(&config_, &picture_))
            return;
        if (sink_error_)
            std::rethrow_exception(sink_error_);
        if (picture_.error_code == VP8_ENC_ERROR_OUT_OF_MEMORY)
            throw std::bad_alloc();
        throw platform::Exception("WebP encoder failed with error " + std::to_string(int(picture_.error_code)));
    }

private:
    // The fastest of its lossless methods: it compresses tiled pictures
    // well already.
    void SetLossless()
    {
        config_.lossless = 1;
        config_.method = 0;
        config_.quality = 0;
    }

    // The library's own defaults for the quality (method 4), with its
    // filter strength chosen per picture and the sharper conversion to its
    // colour planes, which keeps the tiles' edges from bleeding.
    void SetLossy(int quality)
    {
        config_.lossless = 0;
        config_.quality = float(quality);
        config_.use_sharp_yuv = 1;
        config_.autofilter = 1;
    }

    uint32_t Alpha(int x, int y) const { return !opaque_ || opaque_->Holds(x, y) ? 0xFF000000u : 0; }

    // The library is C: an error of the sink is kept, the library told to
    // stop, and the error raised again when it returns.
    static int Put(uint8_t const* data, size_t size, WebPPicture const* picture)
    {
        auto* self = static_cast<WebpEncoder*>(picture->custom_ptr);
        try {
            self->sink_.Write({ data, size });
            return 1;
        } catch (...) {
            self->sink_error_ = std::current_exception();
            return 0;
        }
    }

    ByteSink& sink_;
    WebPConfig config_ {};
    WebPPicture picture_ {};
    std::optional<OpaqueArea> opaque_; // none: every pixel opaque
    int next_row_ = 0;
    std::exception_ptr sink_error_;
};

}

std::unique_ptr<PictureEncoder> MakeWebpEncoder(
    int width, int height, ByteSink& sink, int quality, std::optional<OpaqueArea> const& opaque)
{
    return std::make_unique<WebpEncoder>(width, height, quality, opaque, sink);
}

}
