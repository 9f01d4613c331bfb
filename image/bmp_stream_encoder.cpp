#include "image/bmp_encoder.h"
#include "image/picture_encoder.h"

namespace image {

namespace {

// A band's storage already is the file's pixel area for its rows: bottom
// row first, blue-green-red, each row padded with zeros.
class BmpEncoder final : public PictureEncoder {
public:
    BmpEncoder(int width, int height, ByteSink& sink)
        : sink_(sink)
    {
        BmpHeaders const headers = EncodeBmpHeaders(width, height);
        sink_.Write(headers);
    }

    bool BottomUp() const override { return true; }
    void Band(TBitmap const& band) override { sink_.Write(band.StoredRows()); }
    void Finish() override { }

private:
    ByteSink& sink_;
};

}

std::unique_ptr<PictureEncoder> MakeBmpEncoder(int width, int height, ByteSink& sink)
{
    return std::make_unique<BmpEncoder>(width, height, sink);
}

}
