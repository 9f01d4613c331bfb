// The picture formats of a build that links no picture library: PNG and
// JPEG through the system's own codec, and no WebP.
#include "image/picture_encoder.h"
#include "platform/errors.h"
#include "platform/picture_writer.h"

namespace image {

namespace {

// Adapts the system's picture writer to the band-by-band encoder interface. Rows go straight from
// each band to the writer, and the sink gets bytes only once Finish runs, so Finish must follow
// the last band.
class SystemEncoder final : public PictureEncoder {
public:
    SystemEncoder(platform::SystemPictureFormat format, int width, int height, int quality, ByteSink& sink)
        : writer_(format, width, height, quality)
        , sink_(sink)
    {
    }

    bool BottomUp() const override { return false; }

    void Band(TBitmap const& band) override
    {
        // A band carries no position here, so bands must arrive in order from the top of the
        // picture down.
        for (int y = 0; y < band.Height(); ++y)
            writer_.Row(band.Row(y));
    }

    void Finish() override
    {
        writer_.Finish([this](std::span<uint8_t const> bytes) { sink_.Write(bytes); });
    }

private:
    platform::SystemPictureWriter writer_;
    // Held by reference: the sink must outlive the encoder's Finish call.
    ByteSink& sink_;
};

}

std::unique_ptr<PictureEncoder> MakePngEncoder(int width, int height, ByteSink& sink, std::optional<OpaqueArea> const& opaque)
{
    // The writer is built without its alpha argument, so a picture with an opaque area is refused
    // before any encoding starts.
    if (opaque)
        throw platform::Exception("transparent pixels are not available on Windows; pad with a colour");
    // PNG is lossless, so the quality is a plain 0.
    return std::make_unique<SystemEncoder>(platform::SystemPictureFormat::Png, width, height, 0, sink);
}

std::unique_ptr<PictureEncoder> MakeJpegEncoder(int width, int height, int quality, ByteSink& sink)
{
    return std::make_unique<SystemEncoder>(platform::SystemPictureFormat::Jpeg, width, height, quality, sink);
}

std::unique_ptr<PictureEncoder> MakeWebpEncoder(int, int, ByteSink&, int, std::optional<OpaqueArea> const&)
{
    throw platform::Exception("WebP is not available on Windows; write PNG, JPEG or BMP");
}

}
