// The picture formats of a build that links no picture library: PNG through
// the system's own codec, and no WebP.
#include "image/picture_encoder.h"
#include "platform/errors.h"
#include "platform/png_writer.h"

namespace image {

namespace {

class SystemPngEncoder final : public PictureEncoder {
public:
    SystemPngEncoder(int width, int height, ByteSink& sink)
        : writer_(width, height)
        , sink_(sink)
    {
    }

    bool BottomUp() const override { return false; }

    void Band(TBitmap const& band) override
    {
        for (int y = 0; y < band.Height(); ++y)
            writer_.Row(band.Row(y));
    }

    void Finish() override
    {
        writer_.Finish([this](std::span<uint8_t const> bytes) { sink_.Write(bytes); });
    }

private:
    platform::SystemPngWriter writer_;
    ByteSink& sink_;
};

}

std::unique_ptr<PictureEncoder> MakePngEncoder(int width, int height, ByteSink& sink, std::optional<OpaqueArea> const& opaque)
{
    if (opaque)
        throw platform::Exception("transparent pixels are not available on Windows; pad with a colour");
    return std::make_unique<SystemPngEncoder>(width, height, sink);
}

std::unique_ptr<PictureEncoder> MakeWebpEncoder(int, int, ByteSink&, int, std::optional<OpaqueArea> const&)
{
    throw platform::Exception("WebP is not available on Windows; write PNG or BMP");
}

}
